#pragma once

#include <string>

namespace qf::host {

// The text of this process's mount table (/proc/self/mountinfo). The kernel writes it out afresh
// at every read, which on a machine of many mounts costs more than a fast disk's whole drive
// call, and every drive call asks which drive it is for: the text is kept, and read again only
// once the kernel says a mount came, went or changed. Any thread may ask.
std::string mountTableText();

} // namespace qf::host
