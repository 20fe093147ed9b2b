// The directory tree's two costly moves on a prepared directory, each beside its floor of
// TreeFloor.h, taken in turns: "*" reading a whole subtree, and "+" opening one level of many
// subdirectories. Each run starts from a fresh tree that stands on the directory, as the
// window's tree does after browsing there; only the key and the painting of the result are
// timed.
#include "BenchMain.h"
#include "TreeFloor.h"
#include "host/Directory.h"
#include "platform/controls/DirectoryOutline.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <cstdio>
#include <memory>

namespace {

constexpr int runs = 9;

// What a floor read is kept in until the next run, so that neither side pays for freeing the
// last run's result.
template <typename Result>
int timeKey(const qf::bench::Args& args, Qt::Key key, Result (*floor)(const std::string&)) {
    if (args.size() != 1) {
        std::fprintf(stderr, "expected one directory\n");
        return 2;
    }
    qf::host::setCurrentDirectory(args[0]);
    std::unique_ptr<qf::platform::DirectoryOutline> tree;
    Result floorResult{};
    const auto medians = qf::bench::interleavedMedians(
        runs,
        [&] {
            tree.reset();
            floorResult = {};
            tree = std::make_unique<qf::platform::DirectoryOutline>();
            tree->resize(221, 289);
        },
        [&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(tree.get(), &press);
            tree->viewport()->grab();
        },
        [&] { floorResult = floor(args[0]); });
    std::printf("rows=%zu\n", tree->rows().size());
    qf::bench::printAgainstFloor(medians);
    return 0;
}

const qf::bench::Registration tree{"tree", "DIR    '*' on DIR: every level below it",
                                   [](const qf::bench::Args& args) {
                                       return timeKey(args, Qt::Key_Asterisk, qf::bench::treeFloor);
                                   }};
const qf::bench::Registration treeExpand{
    "tree-expand", "DIR    '+' on DIR: one level",
    [](const qf::bench::Args& args) { return timeKey(args, Qt::Key_Plus, qf::bench::levelFloor); }};

} // namespace
