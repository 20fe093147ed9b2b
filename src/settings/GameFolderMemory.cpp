#include "settings/GameFolderMemory.h"

#include "host/Directory.h"
#include "host/IoError.h"
#include "host/TextFile.h"
#include "host/UserFolders.h"
#include "settings/MaskFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace qf::settings {

namespace {

// Far beyond any path a folder can be entered by; a longer file is no path of ours.
constexpr std::size_t kLongestPath = 1 << 16;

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

} // namespace

std::optional<std::string> rememberedGameFolder() {
    const std::string folder = host::readSmallFile(memoryFile(), kLongestPath);
    // Whether it is still a folder is asked where its drive can be waited for.
    if (folder.empty() || folder[0] != '/')
        return std::nullopt;
    return folder;
}

bool rememberGameFolder(const std::string& directory) {
    if (!hasSettingsFolder(directory))
        return true;
    const std::string path = memoryFile();
    if (host::readSmallFile(path, kLongestPath) == directory)
        return true;
    if (!makeFolders(host::stateFolder()))
        return false;
    try {
        host::TextWriter writer(path, host::Replacing::WhenStored);
        writer.write(directory);
        writer.close();
        return true;
    } catch (const host::IoError&) {
        return false;
    }
}

} // namespace qf::settings
