#pragma once

#include "host/WinePrefixes.h"

#include <optional>
#include <string>
#include <vector>

namespace qf::host {

// Whether folder is a TRIBES base folder: it holds a *.vol file, and the folder above it, the
// game's, holds a *.exe file. Letter case does not matter.
bool isTribesBase(const std::string& folder);

// The first TRIBES base folder at the usual install paths of the prefixes' C: drives
// (drive_c/Dynamix/Tribes, drive_c/Program Files (x86)/Dynamix/Tribes, ...) or in a Steam
// library's steamapps/common/<game>, each name in any letter case; a fixed number of look-ups
// for each prefix and game, nothing searched.
std::optional<std::string> findTribesBase(const std::vector<WinePrefix>& prefixes,
                                          const std::vector<std::string>& steamLibraries);

} // namespace qf::host
