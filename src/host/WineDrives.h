#pragma once

#include "host/Drives.h"
#include "host/WinePrefixes.h"

#include <vector>

namespace qf::host {

// The drive letters of the prefixes, prefix by prefix and letter by letter: each
// dosdevices/<letter>: link that leads to a folder, its root resolved, shown as the letter in
// capitals, ": " and the prefix's title in brackets ("C: [~/.wine]"), a fixed drive. A link that
// leads onto an untouchable drive is left out before its target is looked at.
std::vector<Drive> wineDrivesOf(const std::vector<WinePrefix>& prefixes,
                                const Untouchable& untouchable);

// This user's search: the home folder, $WINEPREFIX, and the machine's mount table telling what
// is untouchable.
WineSearch systemWineSearch();

} // namespace qf::host
