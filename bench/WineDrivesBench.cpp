// quillfen-bench wine-drives: the drive list as the selector makes it at start-up, with the
// Wine prefixes of the home folder ($HOME) looked for, beside the same list of the mounted
// volumes alone, the floor: what the start paid before prefixes were drives.
#include "BenchMain.h"
#include "host/Drives.h"

#include <cstdio>

namespace {

int run(const qf::bench::Args& args) {
    if (!args.empty()) {
        std::fprintf(stderr, "usage: quillfen-bench wine-drives\n");
        return 2;
    }
    std::size_t shown = 0;
    const auto medians = qf::bench::interleavedMedians(
        51, nullptr,
        [&] {
            // A fresh host each time: the system's looks for the prefixes once a run.
            const qf::host::DriveHost host = qf::host::systemDriveHost();
            shown = qf::host::drivesOf(host.mountTable(), host).size();
        },
        [&] {
            qf::host::DriveHost host = qf::host::systemDriveHost();
            host.wineDrives = nullptr;
            qf::host::drivesOf(host.mountTable(), host);
        });
    qf::bench::printAgainstFloor(medians);
    std::printf("drives=%zu\n", shown);
    return 0;
}

const qf::bench::Registration registration{"wine-drives", "", run};

} // namespace
