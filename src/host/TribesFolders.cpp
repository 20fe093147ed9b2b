/*
 * Locates a TRIBES base folder by trying fixed install paths inside each Wine prefix's drive_c,
 * then each subfolder of each Steam library's steamapps/common, resolving every path component
 * with a case-insensitive lookup. A game folder counts when its base subfolder holds a file ending
 * in .vol and the game folder itself holds one ending in .exe. Prefixes are all tried before any
 * library, and the first match is returned.
 */
#include "host/TribesFolders.h"

#include "host/AsciiFold.h"
#include "host/Directory.h"
#include "host/DirectoryStream.h"
#include "host/IoError.h"
#include "host/NameLookup.h"

#include <algorithm>
#include <array>

namespace qf::host {

namespace {

// The game's folder below a prefix's drive_c, wherever its installer put it.
constexpr std::array<const char*, 7> installPaths = {
    "Dynamix/Tribes",
    "Program Files (x86)/Dynamix/Tribes",
    "Program Files/Dynamix/Tribes",
    "Games/Tribes",
    "Sierra/Tribes",
    "Tribes",
    "Program Files (x86)/Tribes",
};

// folder/relative with each name as the disk spells it; nothing when a name is missing.
std::optional<std::string> spelledOnDisk(std::string folder, const std::string& relative) {
    // Walks relative one name at a time: "steamapps/common" looks up "steamapps" in folder, then
    // "common" in what that found. An empty relative returns folder unchanged.
    std::size_t start = 0;
    while (start < relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const auto name = findNameIgnoringCase(folder, relative.substr(start, end - start));
        if (!name)
            return std::nullopt;
        folder += "/" + *name;
        start = end + 1;
    }
    return folder;
}

bool holdsFileEndingIn(const std::string& folder, const std::string& extension) {
    try {
        DirectoryStream dir(folder);
        DirectoryStream::Entry entry{};
        while (dir.next(entry)) {
            const std::string_view name = entry.name;
            // Only the name's folded tail is compared, so the extension is passed already folded;
            // a name no longer than the extension never counts, and the entry's kind is asked only
            // for names that match.
            if (name.size() > extension.size() &&
                foldedAscii(std::string(name.substr(name.size() - extension.size()))) ==
                    extension &&
                dir.kindOf(entry) == EntryKind::File)
                return true;
        }
    } catch (const IoError&) {
    }
    return false;
}

// The base folder of the game folder, when it is TRIBES'.
std::optional<std::string> baseOf(const std::string& game) {
    const auto base = spelledOnDisk(game, "base");
    if (base && directoryExists(*base) && isTribesBase(*base))
        return base;
    return std::nullopt;
}

} // namespace

bool isTribesBase(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return false;
    // A base directly under the root has "/" as its game folder; a folder with no slash is refused
    // outright.
    const std::string game = slash == 0 ? "/" : folder.substr(0, slash);
    return holdsFileEndingIn(folder, ".vol") && holdsFileEndingIn(game, ".exe");
}

std::optional<std::string> findTribesBase(const std::vector<WinePrefix>& prefixes,
                                          const std::vector<std::string>& steamLibraries) {
    for (const auto& prefix : prefixes) {
        const auto driveC = spelledOnDisk(prefix.path, "drive_c");
        if (!driveC)
            continue;
        for (const char* path : installPaths)
            if (const auto game = spelledOnDisk(*driveC, path))
                if (const auto base = baseOf(*game))
                    return base;
    }
    for (const auto& library : steamLibraries) {
        const auto common = spelledOnDisk(library, "steamapps/common");
        if (!common)
            continue;
        std::vector<std::string> games;
        try {
            for (const auto& entry : listDirectory(*common))
                if (entry.kind == EntryKind::Directory)
                    games.push_back(entry.name);
        } catch (const IoError&) {
        }
        // Sorting makes the pick among several game folders the same from run to run, whatever
        // order the directory lists them in.
        std::sort(games.begin(), games.end());
        for (const auto& game : games)
            if (const auto base = baseOf(*common + "/" + game))
                return base;
    }
    return std::nullopt;
}

} // namespace qf::host
