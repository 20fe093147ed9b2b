#pragma once

#include "platform/controls/DirectoryTree.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace qf::platform {

// The walk of `*`: every level below a node read and expanded, each directory entered once.
// The reading runs on a drive's thread in pieces, on a copy of what the tree knows, and the tree
// itself changes only on the window's thread, between pieces: a walk stopped between two
// pieces leaves the tree as far as it got, whole.
class TreeWalk {
public:
    // On the window's thread: copies what the tree knows below start.
    TreeWalk(const DirectoryTree& tree, DirectoryTree::Node* start);
    ~TreeWalk();
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;

    // On the drive's thread: walks on until the time is up or the walk is over.
    void advance(std::chrono::steady_clock::duration time);
    // On the window's thread, between pieces: the tree takes in what the walk has read since.
    void applyTo(DirectoryTree& tree);
    bool done() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace qf::platform
