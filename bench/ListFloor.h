#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qf::bench {

// The least any program must do to show a directory's files that match masks "*.ext": one
// getdents pass taking each entry's type from it, a case-blind comparison of each name's end
// with each mask, the matching names kept back to back, folded once and sorted ignoring case.
struct FloorListing {
    std::string names;
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> order;
};
// masks: "*.cs;*.vol"; every mask has to be of the form "*.ext".
FloorListing listFloor(const std::string& directory, const std::string& masks);

} // namespace qf::bench
