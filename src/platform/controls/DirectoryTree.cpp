/*
 * Holds the directory tree's nodes. Each node owns its children, kept sorted by name, and links
 * back to its parent, so a path is rebuilt by walking up the chain. A level's subdirectory names
 * are read once, on the node's first expansion, through waitForDrive, and attached by adopt;
 * walkTo also inserts names the listing did not show. rows() flattens the expanded part in
 * preorder and caches the result behind rowsDirty_, which reset, expand, collapse and insertChild
 * set. A node's row field is -1 unless it appears in the latest flattening.
 */
#include "platform/controls/DirectoryTree.h"

#include "host/DirectoryStream.h"
#include "host/Drives.h"
#include "host/IoError.h"
#include "platform/window/DriveWait.h"

#include <algorithm>

namespace qf::platform {

namespace {

// This comparator for lower_bound compares std::string byte-wise, the same order std::sort gives
// in subdirectoriesOf, so the binary searches are valid.
bool byName(const std::unique_ptr<DirectoryTree::Node>& node, const std::string& name) {
    return node->name < name;
}

} // namespace

void DirectoryTree::reset(const std::string& rootPath) {
    // Clearing rows_ before the old root is freed keeps the next rows() call from writing to freed
    // nodes when it resets their row fields.
    rows_.clear();
    root_ = std::make_unique<Node>();
    root_->name = rootPath;
    rowsDirty_ = true;
}

std::string DirectoryTree::pathOf(const Node* node) const {
    std::vector<const Node*> chain;
    // Collects the nodes from the given one up to just below the root. For a root "/" and the
    // chain usr, lib, the result is "/usr/lib"; no separator is added after a root that already
    // ends in '/'.
    for (; node->parent; node = node->parent)
        chain.push_back(node);
    std::string path = node->name;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (path.empty() || path.back() != '/')
            path += '/';
        path += (*it)->name;
    }
    return path;
}

// A level that cannot be listed shows no subdirectories, as an empty one does.
std::vector<std::string> DirectoryTree::subdirectoriesOf(host::DirectoryStream& dir) {
    std::vector<std::string> names;
    try {
        host::DirectoryStream::Entry entry{};
        // This skips every name starting with '.', including "." and "..".
        while (dir.next(entry))
            if (entry.name[0] != '.' && dir.kindOf(entry) == host::EntryKind::Directory)
                names.emplace_back(entry.name);
    } catch (const host::IoError&) {
        // An error in the middle of a listing drops the names already gathered.
        return {};
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The level is read on its drive's thread and taken in only once read, so that the tree never
// shows a half-read level and a read given up leaves the node unread.
void DirectoryTree::read(Node* node) {
    // The lambda takes its own copy of the path and touches no node, so only adopt, running on
    // this thread, changes the tree.
    adopt(node, waitForDrive(pathOf(node), [path = pathOf(node)] {
              try {
                  host::DirectoryStream dir(path);
                  return subdirectoriesOf(dir);
              } catch (const host::IoError&) {
                  // A level that cannot be opened shows no subdirectories, as an empty one does.
                  return std::vector<std::string>();
              }
          }));
}

void DirectoryTree::readFrom(Node* node, host::DirectoryStream& dir) {
    adopt(node, subdirectoriesOf(dir));
}

void DirectoryTree::adopt(Node* node, std::vector<std::string> names) {
    node->read = true;
    node->children.reserve(names.size());
    for (auto& name : names) {
        auto child = std::make_unique<Node>();
        child->name = std::move(name);
        child->parent = node;
        // Indexes follow the order of names, which arrive sorted.
        child->index = node->children.size();
        child->depth = node->depth + 1;
        node->children.push_back(std::move(child));
    }
}

void DirectoryTree::expand(Node* node) {
    // A level is read at most once; later expansions reuse its children even if the disk has
    // changed since.
    if (!node->read)
        read(node);
    if (!node->expanded) {
        // rowsDirty_ is set only on a real change, so expanding an already expanded node keeps the
        // cached rows.
        node->expanded = true;
        rowsDirty_ = true;
    }
}

void DirectoryTree::collapse(Node* node) {
    // The whole subtree is collapsed, so expanding the node again shows only one level below it.
    std::vector<Node*> pending{node};
    while (!pending.empty()) {
        Node* current = pending.back();
        pending.pop_back();
        current->expanded = false;
        for (auto& child : current->children)
            pending.push_back(child.get());
    }
    rowsDirty_ = true;
}

DirectoryTree::Node* DirectoryTree::childNamed(Node* parent, const std::string& name) {
    auto& children = parent->children;
    const auto found = std::lower_bound(children.begin(), children.end(), name, byName);
    return found != children.end() && (*found)->name == name ? found->get() : nullptr;
}

DirectoryTree::Node* DirectoryTree::insertChild(Node* parent, std::string name) {
    auto& children = parent->children;
    const auto place = std::lower_bound(children.begin(), children.end(), name, byName);
    auto child = std::make_unique<Node>();
    child->name = std::move(name);
    child->parent = parent;
    child->depth = parent->depth + 1;
    // Later siblings move up one place, so every index is renumbered after the insert.
    Node* added = children.insert(place, std::move(child))->get();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->index = i;
    rowsDirty_ = true;
    return added;
}

DirectoryTree::Node* DirectoryTree::walkTo(const std::string& path) {
    Node* node = root_.get();
    if (!host::isPathPrefix(node->name, path))
        return node;
    // The walk starts after the root's name and skips repeated slashes. For a root "/mnt/d" and
    // the path "/mnt/d/a//b", it visits "a" and then "b", expanding and reading each level before
    // looking up the child.
    std::size_t start = node->name.size();
    while (start < path.size()) {
        if (path[start] == '/') {
            ++start;
            continue;
        }
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        expand(node);
        Node* child = childNamed(node, name);
        node = child ? child : insertChild(node, name);
        start = end;
    }
    return node;
}

const std::vector<DirectoryTree::Node*>& DirectoryTree::rows() {
    if (!rowsDirty_)
        return rows_;
    // Nodes no longer shown get -1 here; otherwise they would keep the row numbers of the previous
    // flattening.
    for (Node* old : rows_)
        old->row = -1;
    rows_.clear();
    std::vector<Node*> pending{root_.get()};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        node->row = static_cast<int>(rows_.size());
        rows_.push_back(node);
        if (node->expanded)
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
                pending.push_back(it->get());
    }
    rowsDirty_ = false;
    return rows_;
}

bool DirectoryTree::isWithin(const Node* below, const Node* node) {
    // A node counts as lying within itself.
    for (; below; below = below->parent)
        if (below == node)
            return true;
    return false;
}

} // namespace qf::platform
