#include "host/TemporaryBeside.h"

#include "host/DirectoryStream.h"
#include "host/IoError.h"

#include <algorithm>
#include <fcntl.h>
#include <stdlib.h>
#include <string_view>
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
    // Built by appending: GCC 12 at -O3 takes "." + a temporary string for an overlapping copy
    // (-Wrestrict, GCC bug 105329).
    std::string prefix(1, '.');
    prefix.append(path, nameStart).push_back('.');
    return {path.substr(0, nameStart), std::move(prefix)};
}

bool isLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isTemporaryName(std::string_view name, const std::string& prefix) {
    return name.size() == prefix.size() + uniqueLength && name.starts_with(prefix) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       isLetterOrDigit);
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
    try {
        DirectoryStream dir(folder.empty() ? "." : folder);
        // Named first and removed after, so that the removals never meet the reading.
        std::vector<std::string> names;
        DirectoryStream::Entry entry{};
        while (dir.next(entry))
            if (isTemporaryName(entry.name, prefix))
                names.emplace_back(entry.name);
        for (const std::string& name : names) {
            // Looked at before it is opened: opening a FIFO or a device of that name could wait
            // or have effects of its own.
            struct stat st {};
            if (::fstatat(dir.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISREG(st.st_mode))
                continue;
            const FileDescriptor candidate(
                ::openat(dir.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            // A writer that still runs holds its lock, and the lock is refused.
            if (candidate.isOpen() && ::flock(candidate.get(), LOCK_EX | LOCK_NB) == 0)
                ::unlinkat(dir.fd(), name.c_str(), 0);
        }
    } catch (const IoError&) {
        // A folder that cannot be read holds nothing this write could clean up; the write itself
        // reports what is wrong with the folder.
    }
}

} // namespace qf::host
