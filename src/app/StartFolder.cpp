#include "app/StartFolder.h"

#include "host/Directory.h"
#include "host/DirectoryMove.h"
#include "host/DriveCalls.h"
#include "host/Drives.h"
#include "host/IoError.h"
#include "host/TribesFolders.h"
#include "host/UserFolders.h"
#include "host/WineDrives.h"
#include "platform/window/DriveWait.h"
#include "settings/GameFolderMemory.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace qf::app {

namespace {

using namespace std::chrono_literals;

// How long a start waits for its folder's drive before it shows its windows: a disk and a
// network drive that answers are done well within it, and a user whose drive does not answer
// sees the splash at once, with the hourglass and Esc.
constexpr auto answerBeforeWindows = 250ms;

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

void report(const std::string& folder, int error) {
    std::fprintf(stderr, "quillfen: %s: %s\n", folder.c_str(), reason(error).c_str());
}

enum class Outcome { Entered, Failed, Waiting };

// Makes folder current from its drive's thread, waiting a moment for it; a drive that has not
// answered by then leaves entry waiting for it.
Outcome attempt(StartEntry& entry, const std::string& folder) {
    if (folder.empty())
        return Outcome::Failed;
    auto move = std::make_shared<host::DirectoryMove>(folder);
    const host::DriveCall call = host::startOnDrive(
        host::mountOfPath(folder), [move] { move->run(); }, [] {});
    entry.move = move;
    if (!call.waitFor(answerBeforeWindows)) {
        entry.waitingFor = folder;
        return Outcome::Waiting;
    }
    return call.failure() ? Outcome::Failed : Outcome::Entered;
}

// Tries entry's fallbacks in their order until one is entered or one's drive keeps it waiting.
void tryFallbacks(StartEntry& entry) {
    while (!entry.fallbacks.empty()) {
        const std::string next = entry.fallbacks.front();
        entry.fallbacks.erase(entry.fallbacks.begin());
        if (attempt(entry, next) != Outcome::Failed)
            return;
    }
}

// Where the menu's start goes when the game folder last worked in is not to be had: a TRIBES
// installation found, or home. Looked for only then.
std::vector<std::string> foundGameFolders() {
    const host::WineSearch search = host::systemWineSearch();
    const auto libraries = host::steamLibraries(search.home, search.untouchable);
    std::vector<std::string> folders;
    if (const auto base =
            host::findTribesBase(host::findWinePrefixes(search, libraries), libraries))
        folders.push_back(*base);
    folders.push_back(search.home);
    return folders;
}

} // namespace

std::optional<StartEntry> enterStartFolder(const CommandLine& line) {
    StartEntry entry;
    switch (line.startIn) {
    case StartIn::CurrentDirectory:
        return entry;
    case StartIn::GameFolder:
        if (const auto remembered = settings::rememberedGameFolder();
            remembered && attempt(entry, *remembered) == Outcome::Entered)
            return entry;
        entry.fallbacks = foundGameFolders();
        if (entry.waitingFor.empty())
            tryFallbacks(entry);
        return entry;
    case StartIn::Folder:
        break;
    }
    entry.given = true;
    if (attempt(entry, line.folder) != Outcome::Failed)
        return entry;
    report(line.folder, line.folder.empty() ? ENOENT : entry.move->failure());
    return std::nullopt;
}

bool finishEnteringStartFolder(StartEntry& entry) {
    if (entry.waitingFor.empty())
        return true;
    try {
        // Queued behind the move on the drive's thread, so it ends when the move has.
        platform::waitForDrive(entry.waitingFor, [] {});
        const int error = entry.move->failure();
        if (!error)
            return true;
        if (entry.given) {
            report(entry.waitingFor, error);
            return false;
        }
    } catch (const platform::WaitCancelled&) {
        // Given up: a folder given leaves the program where it was started.
        if (!entry.move->giveUp())
            return true;
    }
    for (const std::string& folder : entry.fallbacks) {
        try {
            platform::enterDirectory(folder);
            return true;
        } catch (const host::IoError&) {
        } catch (const platform::WaitCancelled&) {
        }
    }
    return true;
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
