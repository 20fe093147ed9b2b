/*
 * Reads a directory's raw records in batches with getdents64 into a 32 KiB buffer and hands them
 * out one at a time, skipping "." and "..". at_ and filled_ mark the position within the current
 * batch; a new batch is read only when the last one is used up. A handed-out name points into the
 * buffer, so it holds only until a later refill overwrites it. kindOf maps the record's type to
 * EntryKind and asks stat only when the type is a link or unknown.
 */
#include "host/DirectoryStream.h"

#include "host/IoError.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace qf::host {

namespace {

// True for exactly "." and ".." only; "..." and ".x" pass through as ordinary names.
bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

constexpr std::size_t kBufferSize = 32 * 1024;
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

FileDescriptor openChecked(int parentFd, const char* name, const std::string& path) {
    // O_DIRECTORY makes a path that is not a directory fail here with ENOTDIR instead of on the
    // first read.
    const int fd = ::openat(parentFd, name, kOpenFlags);
    if (fd < 0)
        throwIoError(errno, path);
    return FileDescriptor(fd);
}

} // namespace

EntryKind kindOfMode(unsigned mode) {
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Directory;
    return EntryKind::Other;
}

DirectoryStream::DirectoryStream(const std::string& path)
    : buffer_(new char[kBufferSize]), fd_(openChecked(AT_FDCWD, path.c_str(), path)), path_(path) {}

// path_ stays empty here, so errors from this stream carry no path.
DirectoryStream::DirectoryStream(int parentFd, const char* name)
    : buffer_(new char[kBufferSize]), fd_(openChecked(parentFd, name, {})) {}

bool DirectoryStream::next(Entry& entry) {
    for (;;) {
        if (at_ == filled_) {
            const ssize_t got = ::getdents64(fd_.get(), buffer_.get(), kBufferSize);
            if (got < 0)
                throwIoError(errno, path_);
            // A read of zero bytes marks the end of the directory.
            if (got == 0)
                return false;
            filled_ = static_cast<std::size_t>(got);
            at_ = 0;
        }
        dirent64 raw{};
        // The records are packed at 8-byte boundaries; the fixed part is copied out rather
        // than read in place, the name read where it stands.
        std::memcpy(&raw, buffer_.get() + at_, offsetof(dirent64, d_name));
        const char* name = buffer_.get() + at_ + offsetof(dirent64, d_name);
        // d_reclen includes the padding, so adding it lands on the next record's boundary.
        at_ += raw.d_reclen;
        if (isDotOrDotDot(name))
            continue;
        // The view points into buffer_ and is overwritten when the next batch is read.
        entry = {std::string_view(name), raw.d_type};
        return true;
    }
}

EntryKind DirectoryStream::kindOf(const Entry& entry) const {
    switch (entry.type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Directory;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Other;
    }
    // The name ends where the directory read put its terminator.
    struct stat st {};
    // Flag 0 follows the link, so a link reports the kind of its target.
    if (::fstatat(fd(), entry.name.data(), &st, 0) != 0)
        return EntryKind::Other; // a dangling link
    return kindOfMode(st.st_mode);
}

int DirectoryStream::fd() const {
    return fd_.get();
}

} // namespace qf::host
