#include "host/DirectoryStream.h"

#include "host/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qf::host {

namespace {

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

DIR* openBelow(int parentFd, const char* name) {
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throwIoError(errno);
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        throwIoError(err);
    }
    return dir;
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
    : dir_(::opendir(path.c_str())), path_(path) {
    if (!dir_)
        throwIoError(errno, path);
}

DirectoryStream::DirectoryStream(int parentFd, const char* name)
    : dir_(openBelow(parentFd, name)) {}

DirectoryStream::~DirectoryStream() {
    ::closedir(dir_);
}

bool DirectoryStream::next(Entry& entry) {
    for (;;) {
        errno = 0;
        const dirent* raw = ::readdir(dir_);
        if (!raw) {
            if (errno != 0)
                throwIoError(errno, path_);
            return false;
        }
        if (isDotOrDotDot(raw->d_name))
            continue;
        entry = {std::string_view(raw->d_name), raw->d_type};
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
    if (::fstatat(fd(), entry.name.data(), &st, 0) != 0)
        return EntryKind::Other; // a dangling link
    return kindOfMode(st.st_mode);
}

int DirectoryStream::fd() const {
    return ::dirfd(dir_);
}

} // namespace qf::host
