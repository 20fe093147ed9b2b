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
        fail(errno);
    // The search permission is asked first, with the ids chdir uses and outside the lock: on a
    // network drive it is a question to the server, which may hang like any other, and a drive
    // that hangs must hold only its own thread, not every move on every drive.
    if (::faccessat(target.get(), "", X_OK, AT_EACCESS | AT_EMPTY_PATH) != 0 && errno != EINVAL &&
        errno != ENOSYS)
        fail(errno);
    std::lock_guard held(moveLock());
    if (state_ == GivenUp)
        return;
    const FileDescriptor before = handleOf(".");
    // chdir asks again; the drive has just answered, but it may hang in between.
    if (::fchdir(target.get()) != 0)
        fail(errno);
    State expected = Pending;
    if (!state_.compare_exchange_strong(expected, Done) && before.isOpen()) {
        // Given up while the drive made up its mind: back to where the program is.
        [[maybe_unused]] const int back = ::fchdir(before.get());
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
