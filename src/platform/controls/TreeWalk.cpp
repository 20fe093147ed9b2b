#include "platform/controls/TreeWalk.h"

#include "host/DirectoryStream.h"
#include "host/IoError.h"

#include <sys/stat.h>
#include <unordered_set>

namespace qf::platform {

namespace {

// Who a directory is, whatever link led to it.
using Identity = std::pair<dev_t, ino_t>;
struct IdentityHash {
    std::size_t operator()(const Identity& identity) const {
        return std::hash<ino_t>()(identity.second) * 31 + std::hash<dev_t>()(identity.first);
    }
};

// A walk holds each level's directory open while it enters the level's children from it; below
// this many levels it opens them by their paths instead, so that a deep tree cannot use up the
// process's descriptors.
constexpr std::size_t kHeldLevels = 64;

// What the walk knows of one node: the tree's node for those it copied, and for the others the
// place among their parent's children, which the tree gives the node once it takes them in.
struct Known {
    std::string name;
    std::size_t parent = 0; // in the walk's list; the start is its own parent
    bool read = false;
    std::vector<std::size_t> children; // in name order
};

// One directory entered, in the order entered: the tree expands its node, and reads it from
// the names when the walk read it.
struct Entered {
    std::size_t node;
    bool newlyRead;
    std::vector<std::string> names;
};

} // namespace

struct TreeWalk::State {
    std::vector<Known> known;
    std::vector<DirectoryTree::Node*> nodes; // the tree's node of each known one, once it has one
    std::string startPath;
    std::vector<std::string> abovePaths; // the start's ancestors, entered already
    std::unordered_set<Identity, IdentityHash> entered;
    struct Level {
        std::size_t node;
        std::unique_ptr<host::DirectoryStream> dir; // none: the children are opened by path
        std::size_t left;                           // children not entered yet
    };
    std::vector<Level> levels;
    std::vector<Entered> unapplied;
    bool started = false;

    std::string pathOf(std::size_t index) const {
        std::vector<std::size_t> chain;
        for (; index != 0; index = known[index].parent)
            chain.push_back(index);
        std::string path = startPath;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (path.empty() || path.back() != '/')
                path += '/';
            path += known[*it].name;
        }
        return path;
    }

    void copy(const DirectoryTree::Node* node, std::size_t parent) {
        const std::size_t index = known.size();
        known.push_back({node->name, parent, node->read, {}});
        nodes.push_back(const_cast<DirectoryTree::Node*>(node));
        if (index != parent)
            known[parent].children.push_back(index);
        for (const auto& child : node->children)
            copy(child.get(), index);
    }

    void enter(std::size_t current, const host::DirectoryStream* parent) {
        std::unique_ptr<host::DirectoryStream> dir;
        struct stat st {};
        const char* name = known[current].name.c_str();
        try {
            dir = parent ? std::make_unique<host::DirectoryStream>(parent->fd(), name)
                         : std::make_unique<host::DirectoryStream>(pathOf(current));
            if (::fstat(dir->fd(), &st) != 0)
                return;
        } catch (const host::IoError&) {
            // A directory that is there but cannot be read is entered as a level that lists
            // nothing; one that cannot even be asked who it is, is left alone.
            if ((parent ? ::fstatat(parent->fd(), name, &st, 0)
                        : ::stat(pathOf(current).c_str(), &st)) != 0)
                return;
        }
        if (!entered.insert({st.st_dev, st.st_ino}).second)
            return; // reached again through a link
        Entered step{current, false, {}};
        if (!known[current].read) {
            known[current].read = true;
            step.newlyRead = true;
            if (dir)
                step.names = DirectoryTree::subdirectoriesOf(*dir);
            for (const auto& child : step.names) {
                known[current].children.push_back(known.size());
                known.push_back({child, current, false, {}});
            }
        }
        unapplied.push_back(std::move(step));
        if (levels.size() >= kHeldLevels)
            dir.reset();
        levels.push_back({current, std::move(dir), known[current].children.size()});
    }
};

TreeWalk::TreeWalk(const DirectoryTree& tree, DirectoryTree::Node* start)
    : state_(std::make_unique<State>()) {
    state_->startPath = tree.pathOf(start);
    for (const DirectoryTree::Node* above = start->parent; above; above = above->parent)
        state_->abovePaths.push_back(tree.pathOf(above));
    state_->copy(start, 0);
}

TreeWalk::~TreeWalk() = default;

void TreeWalk::advance(std::chrono::steady_clock::duration time) {
    const auto end = std::chrono::steady_clock::now() + time;
    State& walk = *state_;
    if (!walk.started) {
        walk.started = true;
        for (const auto& path : walk.abovePaths) {
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0)
                walk.entered.insert({st.st_dev, st.st_ino});
        }
        walk.enter(0, nullptr);
    }
    // The children are entered from the last to the first, and each one's whole subtree before
    // the next: which of two ways to one directory is followed depends on that order.
    while (!walk.levels.empty() && std::chrono::steady_clock::now() < end) {
        State::Level& level = walk.levels.back();
        if (level.left == 0) {
            walk.levels.pop_back();
            continue;
        }
        --level.left;
        const std::size_t child = walk.known[level.node].children[level.left];
        walk.enter(child, level.dir.get());
    }
}

void TreeWalk::applyTo(DirectoryTree& tree) {
    State& walk = *state_;
    for (auto& step : walk.unapplied) {
        DirectoryTree::Node* node = walk.nodes[step.node];
        if (step.newlyRead) {
            tree.adopt(node, std::move(step.names));
            const auto& children = walk.known[step.node].children;
            walk.nodes.resize(walk.known.size());
            for (std::size_t i = 0; i < children.size(); ++i)
                walk.nodes[children[i]] = node->children[i].get();
        }
        tree.expand(node);
    }
    walk.unapplied.clear();
}

bool TreeWalk::done() const {
    return state_->started && state_->levels.empty();
}

} // namespace qf::platform
