/*
 * Collects Steam library folders by probing four installation folders under the home folder,
 * adding each installation that exists and every path its libraryfolders.vdf names. One shared
 * check drops relative, untouchable or steamapps-less paths and keeps each resolved path once, in
 * discovery order. steamAppTitle reads a library's app manifest and falls back to "Steam <id>".
 */
#include "host/SteamLibraries.h"

#include "host/Directory.h"
#include "host/SteamFiles.h"
#include "host/TextFile.h"

#include <algorithm>
#include <array>

namespace qf::host {

std::vector<std::string> steamLibraries(const std::string& home, const Untouchable& untouchable) {
    static constexpr std::array<const char*, 4> installations = {
        "/.local/share/Steam",
        "/.steam/steam",
        "/.var/app/com.valvesoftware.Steam/.local/share/Steam",
        "/.var/app/com.valvesoftware.Steam/data/Steam",
    };
    std::vector<std::string> libraries;
    const auto add = [&](const std::string& path) {
        // The untouchable test comes before directoryExists, so a path on a network share or
        // removable drive is never looked at on disk.
        if (path.empty() || path[0] != '/' || (untouchable && untouchable(path)) ||
            !directoryExists(path + "/steamapps"))
            return;
        const std::string real = resolvedPath(path);
        if (!real.empty() && std::find(libraries.begin(), libraries.end(), real) == libraries.end())
            libraries.push_back(real);
    };
    if (home.empty())
        return libraries;
    for (const char* installation : installations) {
        const std::string steam = home + installation;
        if ((untouchable && untouchable(steam)) || !directoryExists(steam))
            continue;
        add(steam);
        for (const auto& path :
             steamLibraryPaths(readSmallFile(steam + "/steamapps/libraryfolders.vdf")))
            add(path);
    }
    return libraries;
}

std::string steamAppTitle(const std::string& library, const std::string& appId) {
    const std::string name =
        steamAppName(readSmallFile(library + "/steamapps/appmanifest_" + appId + ".acf"));
    return name.empty() ? "Steam " + appId : name;
}

} // namespace qf::host
