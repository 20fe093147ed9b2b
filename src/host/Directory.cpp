/*
 * Wraps the POSIX calls for directories: listing entries through DirectoryStream, reading and
 * changing the process's current directory, and testing paths with stat. Opening, reading and
 * changing a directory raise IoError through throwIoError. The existence tests and resolvedPath
 * never raise: they answer false or an empty string instead.
 */
#include "host/Directory.h"

#include "host/FileDescriptor.h"
#include "host/IoError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qf::host {

std::vector<DirEntry> listDirectory(const std::string& path) {
    return listDirectory(path, EntryDetail::Kinds);
}

std::vector<DirEntry> listDirectory(const std::string& path, EntryDetail detail) {
    DirectoryStream dir(path);
    std::vector<DirEntry> entries;
    DirectoryStream::Entry raw{};
    while (dir.next(raw)) {
        // The kind starts as Other and readOnly as false; the branch below fills them in.
        DirEntry entry{std::string(raw.name), EntryKind::Other, raw.name[0] == '.', false};
        if (detail == EntryDetail::WithReadOnly) {
            // One stat that follows links tells both the kind and the permission bits.
            struct stat st {};
            // The name is looked up relative to the open stream, not rebuilt from path. When the
            // stat fails, for example because the entry has vanished, the entry keeps kind Other
            // and readOnly false.
            if (::fstatat(dir.fd(), entry.name.c_str(), &st, 0) == 0) {
                entry.kind = kindOfMode(st.st_mode);
                // Only the owner's write bit counts, whoever runs the process: mode 0444 gives
                // true, while 0644 and 0544 give false.
                entry.readOnly = (st.st_mode & S_IWUSR) == 0;
            }
        } else {
            entry.kind = dir.kindOf(raw);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string currentDirectory() {
    // The buffer starts at 256 bytes and doubles on each ERANGE: a 300-byte path fails at 256 and
    // succeeds at 512.
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            // getcwd leaves the unused tail as zeros; cutting at the terminator drops them.
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        // Any other error, such as a removed current directory, is raised with no path attached.
        if (errno != ERANGE)
            throwIoError(errno);
        buffer.resize(buffer.size() * 2);
    }
}

bool isCurrentDirectory(const std::string& path) {
    try {
        // The strings must match exactly, with no link resolution, so "/tmp/" does not match
        // "/tmp".
        return currentDirectory() == path;
    } catch (const IoError&) {
        return false;
    }
}

void setCurrentDirectory(const std::string& path) {
    if (::chdir(path.c_str()) != 0)
        throwIoError(errno, path);
}

void checkEnterable(const std::string& path) {
    // The handle finds the directory as chdir does; the search permission is asked after, with
    // the ids chdir uses.
    const FileDescriptor handle(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!handle.isOpen() || ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0)
        throwIoError(errno, path);
}

bool directoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string resolvedPath(const std::string& path) {
    // With a null buffer, realpath allocates the result; it is copied and then freed here.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string resolved(real);
    std::free(real);
    return resolved;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    // Anything that exists and is not a directory counts here, FIFOs and devices included.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isSpecialFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

} // namespace qf::host
