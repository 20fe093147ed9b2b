#include "host/MountTable.h"

#include "host/FileDescriptor.h"
#include "host/TextFile.h"

#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace qf::host {

namespace {

constexpr const char* kMountInfo = "/proc/self/mountinfo";
// A machine with many containers has a long table; all of it counts.
constexpr std::size_t kWhole = std::string::npos;

struct KeptTable {
    std::mutex lock;
    // Open as long as the program runs: the kernel marks it when the mounts change.
    FileDescriptor watched{::open(kMountInfo, O_RDONLY | O_CLOEXEC)};
    std::string text;
    bool read = false;
};

// A mount change since the last asking; asking takes the mark away.
bool mountsChanged(const FileDescriptor& watched) {
    pollfd marked{watched.get(), POLLPRI, 0};
    return ::poll(&marked, 1, 0) > 0 && (marked.revents & (POLLPRI | POLLERR)) != 0;
}

} // namespace

std::string mountTableText() {
    static KeptTable kept;
    // Without the file kept open (no /proc when it was tried) nothing tells of a change.
    if (!kept.watched.isOpen())
        return readSmallFile(kMountInfo, kWhole);
    std::lock_guard held(kept.lock);
    // The mark is taken before the text is read, so that a change while it is read marks the
    // file again.
    if (mountsChanged(kept.watched) || !kept.read) {
        ::lseek(kept.watched.get(), 0, SEEK_SET);
        kept.text = readAllFrom(kept.watched, kWhole);
        kept.read = true;
    }
    return kept.text;
}

} // namespace qf::host
