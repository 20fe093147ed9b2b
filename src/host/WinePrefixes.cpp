/*
 * Collects Wine prefixes from a fixed list of places in order: $WINEPREFIX, ~/.wine, the
 * wineprefixes folder, each Steam library's compatdata entries, then three manager folders. A
 * Found collector accepts a folder only when it holds dosdevices and its resolved path is new. The
 * first place a prefix turns up therefore decides its path and title.
 */
#include "host/WinePrefixes.h"

#include "host/Directory.h"
#include "host/IoError.h"

#include <algorithm>
#include <array>
#include <functional>

namespace qf::host {

namespace {

// With home "/home/a", "/home/a" gives "~" and "/home/a/.wine" gives "~/.wine", while "/home/ab"
// stays whole. A home that is empty or "/" shortens nothing.
std::string withTilde(const std::string& path, const std::string& home) {
    if (home.empty() || home == "/" || path.compare(0, home.size(), home) != 0)
        return path;
    if (path.size() == home.size())
        return "~";
    return path[home.size()] == '/' ? "~" + path.substr(home.size()) : path;
}

// The folders in folder, by name; none when it cannot be read.
std::vector<std::string> foldersIn(const std::string& folder) {
    std::vector<std::string> names;
    try {
        for (const auto& entry : listDirectory(folder))
            if (entry.kind == EntryKind::Directory)
                names.push_back(entry.name);
    } catch (const IoError&) {
    }
    // Sorted so that the order of found prefixes does not follow the order of the directory
    // listing.
    std::sort(names.begin(), names.end());
    return names;
}

class Found {
public:
    explicit Found(const WineSearch& search) : search_(search) {}

    // Takes path when it is a prefix not found before; the title is asked for only then.
    void consider(const std::string& path, const std::function<std::string()>& title) {
        if (!directoryExists(path + "/dosdevices"))
            return;
        // The resolved path is the key, so a symlinked prefix and its target count once. A path
        // that cannot be resolved is skipped.
        const std::string key = resolvedPath(path);
        if (key.empty() || std::find(seen_.begin(), seen_.end(), key) != seen_.end())
            return;
        seen_.push_back(key);
        prefixes_.push_back({path, title ? title() : withTilde(path, search_.home)});
    }
    void considerEachIn(const std::string& folder) {
        for (const auto& name : foldersIn(folder))
            consider(folder + "/" + name, nullptr);
    }

    std::vector<WinePrefix> take() { return std::move(prefixes_); }

private:
    // Held by reference: a Found must not outlive the search it was built from.
    const WineSearch& search_;
    std::vector<std::string> seen_;
    std::vector<WinePrefix> prefixes_;
};

} // namespace

std::vector<WinePrefix> findWinePrefixes(const WineSearch& search,
                                         const std::vector<std::string>& steamLibraries) {
    Found found(search);
    // Only an absolute, non-untouchable $WINEPREFIX is tried. No other place is checked against
    // untouchable here.
    if (!search.winePrefix.empty() && search.winePrefix[0] == '/' &&
        !(search.untouchable && search.untouchable(search.winePrefix)))
        found.consider(search.winePrefix, nullptr);
    // Without a home folder, only $WINEPREFIX can be found.
    if (search.home.empty())
        return found.take();
    const std::string& home = search.home;
    found.consider(home + "/.wine", nullptr);
    found.considerEachIn(home + "/.local/share/wineprefixes");
    for (const auto& library : steamLibraries) {
        const std::string compatdata = library + "/steamapps/compatdata";
        for (const auto& id : foldersIn(compatdata))
            found.consider(compatdata + "/" + id + "/pfx",
                           [&] { return steamAppTitle(library, id); });
    }
    static constexpr std::array<const char*, 3> managers = {
        "/Games",
        "/.local/share/bottles/bottles",
        "/.PlayOnLinux/wineprefix",
    };
    for (const char* manager : managers)
        found.considerEachIn(home + manager);
    return found.take();
}

} // namespace qf::host
