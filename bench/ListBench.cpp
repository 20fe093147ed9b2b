// quillfen-bench list DIR MASKS: a re-read of the file list up to its first painted rows, beside
// the floor of ListFloor.h, taken in turns.
// quillfen-bench list-scroll DIR MASKS: from the top of the read list to its painted end.
// quillfen-bench list-memory [--floor] DIR MASKS: what switching the list to DIR adds to the
// peak resident size, or with --floor what the floor adds.
#include "BenchMain.h"
#include "ListFloor.h"
#include "host/Directory.h"
#include "platform/controls/FileListBox.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace {

// A list of the design size, shown and painted once, standing in the current directory.
struct ShownList {
    explicit ShownList(const std::string& masks) {
        list.setMask(masks);
        list.resize(221, 309);
        list.show();
        QCoreApplication::processEvents();
    }
    void paint() {
        QCoreApplication::processEvents(); // the view lays out the new rows
        list.viewport()->repaint();
    }
    qf::platform::FileListBox list;
};

int reread(const qf::bench::Args& args) {
    qf::host::setCurrentDirectory(args[0]);
    ShownList shown(args[1]);
    // The floor's last listing is freed before each turn, untimed.
    qf::bench::FloorListing floor;
    const auto medians = qf::bench::interleavedMedians(
        9, [&] { floor = {}; },
        [&] {
            shown.list.rereadList();
            shown.paint();
        },
        [&] { floor = qf::bench::listFloor(args[0], args[1]); });
    std::printf("entries=%d floor_entries=%zu\n", shown.list.model()->rowCount(),
                floor.order.size());
    qf::bench::printAgainstFloor(medians);
    return 0;
}

int scroll(const qf::bench::Args& args) {
    qf::host::setCurrentDirectory(args[0]);
    ShownList shown(args[1]);
    auto& list = shown.list;
    const double ms = qf::bench::medianMs(9, [&] {
        list.scrollToTop();
        list.viewport()->repaint();
        QCoreApplication::processEvents();
        list.scrollToBottom();
        list.viewport()->repaint();
    });
    qf::bench::printMedian(ms);
    return 0;
}

// The list starts in an empty directory of its own, so that only the switch is counted.
int memory(const qf::bench::Args& args) {
    const bool floor = args.size() == 3 && args[0] == "--floor";
    const std::string& directory = args[args.size() - 2];
    const std::string& masks = args.back();
    char empty[] = "/tmp/quillfen-bench-empty.XXXXXX";
    if (!::mkdtemp(empty))
        throw std::runtime_error("cannot make an empty directory");
    qf::host::setCurrentDirectory(empty);
    ShownList shown(masks);
    qf::bench::resetPeakResident();
    const long before = qf::bench::residentKb();
    std::size_t count = 0;
    if (floor) {
        count = qf::bench::listFloor(directory, masks).order.size();
    } else {
        shown.list.setFileName(directory);
        shown.paint();
        count = static_cast<std::size_t>(shown.list.model()->rowCount());
    }
    std::printf("entries=%zu added_kb=%ld\n", count, qf::bench::peakResidentKb() - before);
    qf::host::setCurrentDirectory("/");
    ::rmdir(empty);
    return 0;
}

bool usage(const char* text) {
    std::fprintf(stderr, "usage: quillfen-bench %s\n", text);
    return false;
}

const qf::bench::Registration rereadCase{"list", "DIR MASKS", [](const qf::bench::Args& args) {
                                             return args.size() == 2 || usage("list DIR MASKS")
                                                        ? reread(args)
                                                        : 2;
                                         }};
const qf::bench::Registration scrollCase{
    "list-scroll", "DIR MASKS", [](const qf::bench::Args& args) {
        return args.size() == 2 || usage("list-scroll DIR MASKS") ? scroll(args) : 2;
    }};
const qf::bench::Registration memoryCase{
    "list-memory", "[--floor] DIR MASKS", [](const qf::bench::Args& args) {
        return args.size() == 2 || (args.size() == 3 && args[0] == "--floor") ||
                       usage("list-memory [--floor] DIR MASKS")
                   ? memory(args)
                   : 2;
    }};

} // namespace
