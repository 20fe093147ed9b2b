#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qf::host {

// Whether a path must be left alone: it lies on a network share or a removable medium.
using Untouchable = std::function<bool(const std::string& path)>;

// Every Steam library of the user's Steam installations (native, its ~/.steam/steam link, the
// Flatpak's two layouts): each installation itself and what its libraryfolders.vdf names, each
// once, resolved. A library on an untouchable drive is left out before anything in it is read.
std::vector<std::string> steamLibraries(const std::string& home, const Untouchable& untouchable);

// What a Steam game's prefix is called: the name in the library's app manifest for the id, or
// "Steam <id>" when there is none.
std::string steamAppTitle(const std::string& library, const std::string& appId);

} // namespace qf::host
