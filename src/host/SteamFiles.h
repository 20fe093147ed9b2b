#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qf::host {

// Steam keeps its lists in a text format of nested "key" "value" and "key" { ... } pairs. The
// files are Steam's, not ours: whatever they hold, these readers return what they can make out
// and never fail.

// The library folders steamapps/libraryfolders.vdf names: the "path" of each numbered entry, or,
// in the older layout, the value of each numbered key. In file order.
std::vector<std::string> steamLibraryPaths(std::string_view libraryFolders);

// The "name" of a steamapps/appmanifest_<id>.acf; empty when it has none.
std::string steamAppName(std::string_view appManifest);

} // namespace qf::host
