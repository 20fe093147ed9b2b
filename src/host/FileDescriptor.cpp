#include "host/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

namespace qf::host {

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        static_cast<void>(close());
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    // A destructor has no one to tell; whoever needs to know closes first.
    static_cast<void>(close());
}

int FileDescriptor::close() {
    if (fd_ < 0)
        return 0;
    // The descriptor is gone after close() whatever it returns, so it is never retried.
    const int result = ::close(fd_);
    fd_ = -1;
    return result < 0 ? errno : 0;
}

} // namespace qf::host
