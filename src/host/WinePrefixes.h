#pragma once

#include "host/SteamLibraries.h"

#include <string>
#include <vector>

namespace qf::host {

// A Wine prefix: a folder with a dosdevices folder in it.
struct WinePrefix {
    std::string path;  // as found, not resolved
    std::string title; // what its drives show in brackets
};

// Where to look.
struct WineSearch {
    std::string home;
    std::string winePrefix; // $WINEPREFIX, empty when unset
    Untouchable untouchable;
};

// The prefixes in the places players' prefixes are: $WINEPREFIX, ~/.wine,
// ~/.local/share/wineprefixes/*, the libraries' steamapps/compatdata/*/pfx, Lutris' ~/Games/*,
// Bottles' ~/.local/share/bottles/bottles/* and PlayOnLinux's ~/.PlayOnLinux/wineprefix/*. One
// listing of each of those folders and one look-up per entry, nothing deeper; each prefix once.
// A prefix is titled by its path with "~" for the home folder, a Steam game's by its name.
std::vector<WinePrefix> findWinePrefixes(const WineSearch& search,
                                         const std::vector<std::string>& steamLibraries);

} // namespace qf::host
