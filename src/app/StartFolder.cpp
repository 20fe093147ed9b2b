#include "app/StartFolder.h"

#include "host/Directory.h"
#include "host/TribesFolders.h"
#include "host/UserFolders.h"
#include "host/WineDrives.h"
#include "platform/window/DriveWait.h"
#include "settings/GameFolderMemory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace qf::app {

namespace {

std::string reason(int error) {
    switch (error) {
    case ENOENT:
        return "no such folder";
    case ENOTDIR:
        return "not a folder";
    case EACCES:
        return "permission denied";
    default:
        return std::strerror(error);
    }
}

bool enter(const std::string& folder) {
    return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

// The menu's start: the game folder last worked in, a TRIBES installation found, or home.
void enterGameFolder() {
    if (const auto remembered = settings::rememberedGameFolder(); remembered && enter(*remembered))
        return;
    const host::WineSearch search = host::systemWineSearch();
    const auto libraries = host::steamLibraries(search.home, search.untouchable);
    const auto base = host::findTribesBase(host::findWinePrefixes(search, libraries), libraries);
    if (base && enter(*base))
        return;
    enter(search.home);
}

} // namespace

bool enterStartFolder(const CommandLine& line) {
    switch (line.startIn) {
    case StartIn::CurrentDirectory:
        return true;
    case StartIn::GameFolder:
        enterGameFolder();
        return true;
    case StartIn::Folder:
        break;
    }
    if (enter(line.folder))
        return true;
    const int error = line.folder.empty() ? ENOENT : errno;
    std::fprintf(stderr, "quillfen: %s: %s\n", line.folder.c_str(), reason(error).c_str());
    return false;
}

void rememberStartFolder() {
    try {
        const std::string directory = host::currentDirectory();
        static_cast<void>(platform::waitForDrive(
            directory, [directory] { return settings::rememberGameFolder(directory); }));
    } catch (const std::exception&) {
        // A start-up directory that has gone already has nothing worth remembering.
    } catch (const platform::WaitCancelled&) {
        // Given up on a drive that does not answer: nothing is remembered this time.
    }
}

} // namespace qf::app
