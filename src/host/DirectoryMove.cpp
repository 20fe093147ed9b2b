#include "host/DirectoryMove.h"

#include "host/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace qf::host {

namespace {

// What the moves share. A move that starts while no other runs moves at once: chdir's own
// question to the drive is then its only one. Another can start only once the caller has
// given the first up, its thread still held by the drive; that one asks the drive first,
// outside the lock, then moves under it, so that the one given up, answered at last, can tell
// where to go back to.
struct Moves {
    std::mutex lock;
    std::atomic<int> running{0};
    // The moves that took effect, counted, and where the last of them went.
    unsigned landed = 0;
    std::shared_ptr<FileDescriptor> lastLanded;
};

Moves& moves() {
    static Moves shared;
    return shared;
}

struct Running {
    explicit Running(std::atomic<int>& moves) : count(moves) { ++count; }
    ~Running() { --count; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    std::atomic<int>& count;
};

// A handle that names a directory without reading it; opening one asks nothing of the file
// system the directory lies on beyond finding it.
FileDescriptor handleOf(const char* path) {
    return FileDescriptor(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

} // namespace

DirectoryMove::DirectoryMove(std::string path) : path_(std::move(path)) {}

DirectoryMove::DirectoryMove(BackToHere) : path_("."), handle_(handleOf(".")) {}

void DirectoryMove::run() {
    FileDescriptor target = handle_.isOpen() ? std::move(handle_) : handleOf(path_.c_str());
    if (!target.isOpen())
        fail(errno);
    Moves& all = moves();
    std::unique_lock held(all.lock);
    if (state_ == GivenUp)
        return;
    const bool alone = all.running == 0;
    const Running running(all.running);
    const FileDescriptor before = handleOf(".");
    const unsigned landedBefore = all.landed;
    held.unlock();
    if (alone) {
        const int result = ::fchdir(target.get());
        const int error = errno;
        held.lock();
        if (result != 0)
            fail(error);
    } else {
        // The search permission is asked with the ids chdir uses: on a network drive it is a
        // question to the server, which may hang like any other, and it must hold only this
        // move's thread, not every move on every drive.
        if (::faccessat(target.get(), "", X_OK, AT_EACCESS | AT_EMPTY_PATH) != 0 &&
            errno != EINVAL && errno != ENOSYS)
            fail(errno);
        held.lock();
        if (state_ == GivenUp)
            return;
        // chdir asks again; the drive has just answered, but it may hang in between.
        if (::fchdir(target.get()) != 0)
            fail(errno);
    }
    State expected = Pending;
    if (state_.compare_exchange_strong(expected, Done)) {
        ++all.landed;
        all.lastLanded = std::make_shared<FileDescriptor>(std::move(target));
        return;
    }
    // Given up while the drive made up its mind: back to where the program is, which is where
    // the last move that took effect meanwhile went, or where it was.
    const FileDescriptor& back = all.landed != landedBefore ? *all.lastLanded : before;
    if (back.isOpen()) {
        [[maybe_unused]] const int result = ::fchdir(back.get());
    }
}

void DirectoryMove::fail(int error) {
    failure_ = error;
    throwIoError(error, path_);
}

bool DirectoryMove::giveUp() {
    State expected = Pending;
    return state_.compare_exchange_strong(expected, GivenUp) || expected == GivenUp;
}

} // namespace qf::host
