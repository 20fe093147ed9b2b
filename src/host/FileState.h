#pragma once

#include <string>

namespace qf::host {

// What a file or folder is now, as one text that changes when it is replaced, written or
// touched, and for a folder when a name in it comes or goes: its device, inode, size and the
// times of its last change and modification to the nanosecond; "missing" when there is none.
// Follows links.
std::string fileState(const std::string& path);

} // namespace qf::host
