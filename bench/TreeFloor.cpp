/*
 * Reads directory levels for the bench's floor: each level keeps the names of its subdirectories,
 * sorted. levelFloor reads one level, and treeFloor walks every level below by opening each child
 * from its parent's descriptor. Only a failure to open the top directory throws.
 */
#include "TreeFloor.h"

#include "FloorDirents.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace qf::bench {

namespace {

std::vector<std::string> subdirectories(int fd) {
    std::vector<std::string> names;
    forEachDirent(fd, [&](const dirent64& entry) {
        // Only entries the listing itself marks as directories count, so DT_UNKNOWN entries are
        // dropped, and names starting with '.' are skipped, "." and ".." among them.
        if (entry.d_type == DT_DIR && entry.d_name[0] != '.')
            names.emplace_back(entry.d_name);
    });
    std::sort(names.begin(), names.end());
    return names;
}

void readBelow(int fd, FloorNode& node) {
    for (auto& name : subdirectories(fd))
        node.children.push_back({std::move(name), {}});
    // All children are pushed before any recursion, so node.children no longer grows and the child
    // references stay valid.
    for (auto& child : node.children) {
        const int childFd = ::openat(fd, child.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A child that cannot be opened stays in the tree with no children.
        if (childFd < 0)
            continue;
        readBelow(childFd, child);
        ::close(childFd);
    }
}

int openDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + directory);
    return fd;
}

} // namespace

std::vector<std::string> levelFloor(const std::string& directory) {
    const int fd = openDirectory(directory);
    std::vector<std::string> names = subdirectories(fd);
    ::close(fd);
    return names;
}

FloorNode treeFloor(const std::string& directory) {
    FloorNode root{directory, {}};
    const int fd = openDirectory(directory);
    readBelow(fd, root);
    ::close(fd);
    return root;
}

} // namespace qf::bench
