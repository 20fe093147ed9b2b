#pragma once

#include "host/NameList.h"

#include <functional>
#include <string>

namespace qf::host {

// The names of the ordinary files (and links to them) in directory that match the mask list,
// sorted by lessIgnoringCase. The list is split at every ';'; each mask is used as written and
// an empty one matches nothing. A name appears once for every mask it matches. A mask with a
// directory part ("Data/*.dat") lists the bare names found in that directory, taken relative to
// directory unless absolute; such a directory that cannot be read adds nothing. Hidden files
// are never listed. Raises IoError when directory itself cannot be read.
NameList matchingFileNames(const std::string& directory, const std::string& maskList);

} // namespace qf::host
