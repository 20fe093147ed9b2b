/*
 * Opens a path only when it is a regular file, keeps its size from that moment, and reads byte
 * ranges at given offsets with pread, so no shared file position moves; a failed open leaves the
 * descriptor closed and the size zero.
 */
#include "host/FilePieces.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qf::host {

FilePieces::FilePieces(const std::string& path) {
    // Not blocking, so that a FIFO of that name cannot hold the open.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    // The type is checked on the opened descriptor, not the path, so it is the type of the file
    // actually held.
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    fd_ = std::move(fd);
    size_ = static_cast<std::uint64_t>(st.st_size);
}

bool FilePieces::read(std::uint64_t offset, void* into, std::size_t size) const {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd_.get(), at, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means end of file: in a 100-byte file, offset 90 and size 20 give 10 bytes, then 0,
        // so false.
        if (got <= 0)
            return false;
        at += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace qf::host
