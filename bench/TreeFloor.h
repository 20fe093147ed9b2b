#pragma once

#include <string>
#include <vector>

namespace qf::bench {

// The least any tree must do: the subdirectories of a level, read with one getdents pass that
// takes each entry's type from it, kept as names and sorted.
std::vector<std::string> levelFloor(const std::string& directory);

// Every level below a directory, each opened from its parent's descriptor, read and sorted as
// levelFloor does, and kept.
struct FloorNode {
    std::string name;
    std::vector<FloorNode> children;
};
FloorNode treeFloor(const std::string& directory);

} // namespace qf::bench
