#include "settings/GameFolderMemory.h"

#include "host/Directory.h"
#include "host/TemporaryBeside.h"
#include "host/TextFile.h"
#include "host/UserFolders.h"
#include "settings/MaskFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace qf::settings {

namespace {

// The folder's path exactly, with no line end: any byte may be part of a name.
std::string memoryFile() {
    return host::stateFolder() + "/game-folder";
}

// mkdir -p, private to the user as the state folder should be.
bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return host::directoryExists(path);
    }
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

std::optional<std::string> rememberedGameFolder() {
    const std::string folder = host::readSmallFile(memoryFile(), 1 << 16);
    if (folder.empty() || folder[0] != '/' || !host::directoryExists(folder))
        return std::nullopt;
    return folder;
}

bool rememberGameFolder(const std::string& directory) {
    if (!hasSettingsFolder(directory))
        return true;
    const std::string path = memoryFile();
    if (host::readSmallFile(path, 1 << 16) == directory)
        return true;
    if (!makeFolders(host::stateFolder()))
        return false;
    host::removeStaleTemporaries(path);
    host::TemporaryBeside temporary = host::makeTemporaryBeside(path);
    if (temporary.name.empty())
        return false;
    const bool stored = writeAll(temporary.fd.get(), directory) &&
                        ::fsync(temporary.fd.get()) == 0 && temporary.fd.close() == 0 &&
                        ::rename(temporary.name.c_str(), path.c_str()) == 0;
    if (!stored)
        ::unlink(temporary.name.c_str());
    return stored;
}

} // namespace qf::settings
