#pragma once

namespace qf::platform {

class DirectoryOutline;

// What a screen reader learns of the directory tree: a tree whose children are its shown rows
// (tree items named after their directories, with their expanded or collapsed state and the
// selected one), kept up to date as levels are read and the selection moves.

// Lets QAccessible build the tree's interface; the control calls it once it exists.
void installDirectoryOutlineAccessibility();

// The shown rows changed: a level was read, expanded or collapsed, or the tree built anew.
void announceRowsChanged(DirectoryOutline* tree);
// The row at index was expanded or collapsed.
void announceExpansion(DirectoryOutline* tree, int index);
// The selection moved to the row at index (the focus with it, while the tree has it).
void announceSelection(DirectoryOutline* tree, int index);

} // namespace qf::platform
