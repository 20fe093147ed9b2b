#include "host/TemporaryBeside.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qf::host {

namespace {

constexpr std::size_t uniqueLength = 6; // the Xs mkostemp fills in

// The folder part of path (empty for the current directory) and what every temporary's name
// begins with.
std::pair<std::string, std::string> folderAndPrefix(const std::string& path) {
    const std::size_t nameStart = path.rfind('/') + 1; // 0 without a folder
    return {path.substr(0, nameStart), "." + path.substr(nameStart) + "."};
}

bool isLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isTemporaryName(const std::string& name, const std::string& prefix) {
    return name.size() == prefix.size() + uniqueLength && name.starts_with(prefix) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       isLetterOrDigit);
}

std::vector<std::string> temporaryNamesIn(int folder, const std::string& prefix) {
    std::vector<std::string> names;
    // The listing takes a descriptor of its own, closed with it.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
        if (isTemporaryName(entry->d_name, prefix))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

} // namespace

TemporaryBeside makeTemporaryBeside(const std::string& path) {
    const auto [folder, prefix] = folderAndPrefix(path);
    TemporaryBeside made;
    std::string name = folder + prefix + std::string(uniqueLength, 'X');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return made;
    made.fd = FileDescriptor(fd);
    // A new name, so nobody else holds it: the lock is granted at once.
    ::flock(fd, LOCK_EX | LOCK_NB);
    made.lock = FileDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    made.name = std::move(name);
    return made;
}

void removeStaleTemporaries(const std::string& path) {
    const auto [folder, prefix] = folderAndPrefix(path);
    const FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.isOpen())
        return;
    for (const std::string& name : temporaryNamesIn(dir.get(), prefix)) {
        // Looked at before it is opened: opening a FIFO or a device of that name could wait or
        // have effects of its own.
        struct stat st {};
        if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        const FileDescriptor candidate(
            ::openat(dir.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // A writer that still runs holds its lock, and the lock is refused.
        if (candidate.isOpen() && ::flock(candidate.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dir.get(), name.c_str(), 0);
    }
}

} // namespace qf::host
