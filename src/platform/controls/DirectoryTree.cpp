#include "platform/controls/DirectoryTree.h"

#include "host/DirectoryStream.h"
#include "host/Drives.h"
#include "host/IoError.h"
#include "platform/window/DriveWait.h"

#include <algorithm>
#include <sys/stat.h>
#include <unordered_set>

namespace qf::platform {

namespace {

bool byName(const std::unique_ptr<DirectoryTree::Node>& node, const std::string& name) {
    return node->name < name;
}

// Who a directory is, whatever link led to it.
using Identity = std::pair<dev_t, ino_t>;
struct IdentityHash {
    std::size_t operator()(const Identity& identity) const {
        return std::hash<ino_t>()(identity.second) * 31 + std::hash<dev_t>()(identity.first);
    }
};
using Identities = std::unordered_set<Identity, IdentityHash>;

// A walk holds each level's directory open while it enters the level's children from it; below
// this many levels it opens them by their paths instead, so that a deep tree cannot use up the
// process's descriptors.
constexpr std::size_t kHeldLevels = 64;

} // namespace

void DirectoryTree::reset(const std::string& rootPath) {
    rows_.clear();
    root_ = std::make_unique<Node>();
    root_->name = rootPath;
    rowsDirty_ = true;
}

std::string DirectoryTree::pathOf(const Node* node) const {
    std::vector<const Node*> chain;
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

namespace {

// The names of the subdirectories a listing shows, sorted; none when it cannot be listed, as an
// empty level shows none.
std::vector<std::string> subdirectoriesOf(host::DirectoryStream& dir) {
    std::vector<std::string> names;
    try {
        host::DirectoryStream::Entry entry{};
        while (dir.next(entry))
            if (entry.name[0] != '.' && dir.kindOf(entry) == host::EntryKind::Directory)
                names.emplace_back(entry.name);
    } catch (const host::IoError&) {
        return {};
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The level is read on its drive's thread and taken in only once read, so that the tree never
// shows a half-read level and a read given up leaves the node unread.
void DirectoryTree::read(Node* node) {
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
        child->index = node->children.size();
        child->depth = node->depth + 1;
        node->children.push_back(std::move(child));
    }
}

void DirectoryTree::expand(Node* node) {
    if (!node->read)
        read(node);
    if (!node->expanded) {
        node->expanded = true;
        rowsDirty_ = true;
    }
}

void DirectoryTree::collapse(Node* node) {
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

void DirectoryTree::expandAll(Node* node) {
    Identities entered;
    for (const Node* above = node->parent; above; above = above->parent) {
        struct stat st {};
        if (::stat(pathOf(above).c_str(), &st) == 0)
            entered.insert({st.st_dev, st.st_ino});
    }
    // A level being walked, and its directory while its children are entered from it.
    struct Level {
        Node* node;
        std::unique_ptr<host::DirectoryStream> dir; // none: the children are opened by path
        std::size_t left;                           // children not entered yet
    };
    std::vector<Level> levels;
    const auto enter = [&](Node* current, const host::DirectoryStream* parent) {
        std::unique_ptr<host::DirectoryStream> dir;
        struct stat st {};
        try {
            dir = parent
                      ? std::make_unique<host::DirectoryStream>(parent->fd(), current->name.c_str())
                      : std::make_unique<host::DirectoryStream>(pathOf(current));
            if (::fstat(dir->fd(), &st) != 0)
                return;
        } catch (const host::IoError&) {
            // A directory that is there but cannot be read is entered as a level that lists
            // nothing; one that cannot even be asked who it is, is left alone.
            if ((parent ? ::fstatat(parent->fd(), current->name.c_str(), &st, 0)
                        : ::stat(pathOf(current).c_str(), &st)) != 0)
                return;
        }
        if (!entered.insert({st.st_dev, st.st_ino}).second)
            return; // reached again through a link
        if (!current->read) {
            if (dir)
                readFrom(current, *dir);
            else
                current->read = true;
        }
        expand(current);
        if (levels.size() >= kHeldLevels)
            dir.reset();
        levels.push_back({current, std::move(dir), current->children.size()});
    };
    enter(node, nullptr);
    // The children are entered from the last to the first, and each one's whole subtree before
    // the next: which of two ways to one directory is followed depends on that order.
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.left == 0) {
            levels.pop_back();
            continue;
        }
        --level.left;
        enter(level.node->children[level.left].get(), level.dir.get());
    }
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
    for (; below; below = below->parent)
        if (below == node)
            return true;
    return false;
}

} // namespace qf::platform
