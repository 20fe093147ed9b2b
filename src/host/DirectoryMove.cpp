#include "host/DirectoryMove.h"

#include "host/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace qf::host {

namespace {

// Moves take effect one at a time, so that the one given up can tell where it must go back to.
std::mutex& moveLock() {
    static std::mutex lock;
    return lock;
}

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
        throwIoError(errno, path_);
    std::lock_guard held(moveLock());
    if (state_ == GivenUp)
        return;
    const FileDescriptor before = handleOf(".");
    // The search permission is asked here, as chdir asks it; on a network drive that is one
    // more question to the server, which may hang like any other.
    if (::fchdir(target.get()) != 0)
        throwIoError(errno, path_);
    State expected = Pending;
    if (!state_.compare_exchange_strong(expected, Done) && before.isOpen()) {
        // Given up while the drive made up its mind: back to where the program is.
        [[maybe_unused]] const int back = ::fchdir(before.get());
    }
}

bool DirectoryMove::giveUp() {
    State expected = Pending;
    return state_.compare_exchange_strong(expected, GivenUp) || expected == GivenUp;
}

} // namespace qf::host
