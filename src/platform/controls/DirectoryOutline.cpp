#include "platform/controls/DirectoryOutline.h"

#include "host/Directory.h"
#include "host/Drives.h"
#include "platform/controls/BrowserLook.h"
#include "platform/controls/DirectoryOutlineAccessible.h"
#include "platform/controls/DirectoryTree.h"
#include "platform/controls/TreeWalk.h"
#include "platform/text/DisplayText.h"
#include "platform/window/DriveWait.h"
#include "platform/window/ErrorBox.h"
#include "platform/window/WaitCursor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <optional>

namespace qf::platform {

namespace {

constexpr int margin = 2;
constexpr int indent = 16;
constexpr int pictureWidth = 16;
constexpr int textGap = 3;
// How long a walk reads before the tree shows what it has read: short enough for the window to
// follow, long enough that showing it costs little beside the reading.
constexpr std::chrono::milliseconds walkPiece{50};

int pictureLeft(int depth) {
    return margin + depth * indent;
}
int textLeft(int depth) {
    return pictureLeft(depth) + pictureWidth + textGap;
}
// Where the line joining a node's children runs: below the middle of its picture.
int lineX(int parentDepth) {
    return pictureLeft(parentDepth) + pictureWidth / 2;
}

// The directory a selected path names: absolute, "." and ".." taken out, no trailing '/'.
std::string absoluteDirectory(const std::string& path) {
    const std::string full =
        !path.empty() && path[0] == '/' ? path : host::currentDirectory() + "/" + path;
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= full.size()) {
        const std::size_t end = std::min(full.find('/', start), full.size());
        const std::string name = full.substr(start, end - start);
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = end + 1;
    }
    std::string result;
    for (const auto& name : names)
        result += "/" + name;
    return result.empty() ? "/" : result;
}

FolderPicture pictureOf(const DirectoryTree::Node* node) {
    if (node->children.empty())
        return FolderPicture::Leaf;
    return node->expanded ? FolderPicture::Open : FolderPicture::Closed;
}

} // namespace

struct DirectoryOutline::State {
    DirectoryTree tree;
    std::string drive;
    std::string directory;
    DirectoryTree::Node* selected = nullptr;
    DirectoryTree::Node* pressed = nullptr;
    // The advance of each byte value in the tree's font, to size the sideways range without
    // laying out the names of rows that are not drawn: a UTF-8 sequence counts as one
    // character of average width. A name is measured exactly once it is drawn.
    std::array<int, 256> byteAdvances{};
    int contentWidth = 0; // the widest row as far as known
    // The view follows the selected row through resizes until the user scrolls it: at start-up
    // the tree is built before its window gives it its size.
    bool followSelection = false;
    // Where a command that may be given up keeps the tree it replaced.
    std::optional<DirectoryTree>* replaced = nullptr;
};

DirectoryOutline::DirectoryOutline(QWidget* parent)
    : QAbstractScrollArea(parent), state_(std::make_unique<State>()) {
    applyBrowserLook(this);
    viewport()->setBackgroundRole(QPalette::Base);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(1);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this,
                [this] { state_->followSelection = false; });
    measureBytes();
    installDirectoryOutlineAccessibility();

    state_->directory = host::currentDirectory();
    state_->drive = host::driveOfPath(state_->directory);
    state_->tree.reset(state_->drive);
    try {
        build();
    } catch (const WaitCancelled&) {
        // Given up at start-up: the tree shows the drive's root until the next pick.
    }
}

DirectoryOutline::~DirectoryOutline() = default;

const std::string& DirectoryOutline::drive() const {
    return state_->drive;
}

void DirectoryOutline::setDrive(const std::string& root) {
    if (root.empty() || root[0] != '/' || root == state_->drive)
        return;
    keptUntilDone([&] {
        state_->drive = root;
        enterDirectory(root);
        state_->directory = host::currentDirectory();
        build();
    });
}

const std::string& DirectoryOutline::directory() const {
    return state_->directory;
}

void DirectoryOutline::setDirectory(const std::string& path) {
    const std::string full = absoluteDirectory(path);
    if (full == state_->directory)
        return;
    state_->directory = full;
    enterDirectory(full);
    // A directory inside the tree can be the root of another mounted drive. The tree then shows
    // that drive, keeping the directory that was chosen rather than falling back to its root.
    const std::string pathDrive = host::driveOfPath(full);
    if (!pathDrive.empty() && pathDrive != state_->drive) {
        state_->drive = pathDrive;
        build();
        return;
    }
    if (full == state_->drive) {
        state_->selected = state_->tree.walkTo(full);
        rowsChanged();
        revealSelection();
        announceSelection(this, state_->selected->row);
    }
    reportChange();
}

void DirectoryOutline::refresh() {
    viewport()->update();
}

void DirectoryOutline::paintPending() {
    viewport()->repaint();
}

std::vector<DirectoryOutline::Row> DirectoryOutline::rows() const {
    std::vector<Row> shown;
    for (int index = 0; index < rowCount(); ++index)
        shown.push_back(row(index));
    return shown;
}

int DirectoryOutline::rowCount() const {
    return static_cast<int>(state_->tree.rows().size());
}

DirectoryOutline::Row DirectoryOutline::row(int index) const {
    const DirectoryTree::Node* node = state_->tree.rows().at(static_cast<std::size_t>(index));
    const bool hasChildren = !node->children.empty();
    return {state_->tree.pathOf(node),    node->depth, pictureOf(node),
            node == state_->selected,     node->name,  !node->read || hasChildren,
            node->expanded && hasChildren};
}

QRect DirectoryOutline::rowRect(int index) const {
    DirectoryTree::Node* node = state_->tree.rows().at(static_cast<std::size_t>(index));
    const int left = pictureLeft(node->depth);
    return {left - horizontalScrollBar()->value(),
            (index - verticalScrollBar()->value()) * rowHeight,
            textLeft(node->depth) + textWidth(node) - left, rowHeight};
}

// Starts the tree over for its drive and walks down to its directory. The new tree is read
// aside, so the one shown stays whole while the levels are read, and stays as it was when the
// reading is given up.
void DirectoryOutline::build() {
    DirectoryTree fresh;
    fresh.reset(state_->drive);
    DirectoryTree::Node* selected = fresh.walkTo(state_->directory);
    if (state_->replaced && !*state_->replaced)
        *state_->replaced = std::move(state_->tree);
    state_->tree = std::move(fresh);
    state_->pressed = nullptr;
    state_->selected = selected;
    rowsChanged();
    revealSelection();
    announceSelection(this, state_->selected ? state_->selected->row : -1);
    reportChange();
}

void DirectoryOutline::reportChange() {
    if (onChange)
        onChange();
}

void DirectoryOutline::rowsChanged() {
    announceRowsChanged(this);
    updateScrollBars();
    if (state_->selected)
        ensureVisible(state_->selected->row);
    viewport()->update();
}

int DirectoryOutline::textWidth(DirectoryTree::Node* node) const {
    if (node->textWidth < 0)
        node->textWidth = fontMetrics().horizontalAdvance(toDisplay(node->name)) + 4;
    return node->textWidth;
}

int DirectoryOutline::estimatedTextWidth(const DirectoryTree::Node* node) const {
    if (node->textWidth >= 0)
        return node->textWidth;
    int width = 4;
    for (const char c : node->name)
        width += state_->byteAdvances[static_cast<unsigned char>(c)];
    return width;
}

void DirectoryOutline::measureBytes() {
    const QFontMetrics metrics = fontMetrics();
    const int other = metrics.averageCharWidth();
    for (int byte = 0; byte < 256; ++byte) {
        int& advance = state_->byteAdvances[static_cast<std::size_t>(byte)];
        if (byte < 0x80)
            advance = metrics.horizontalAdvance(QChar(byte));
        else if (byte < 0xC0)
            advance = 0; // inside a sequence whose first byte counted the character
        else
            advance = other;
    }
}

// A drawn row wider than the range so far widens it.
void DirectoryOutline::widenTo(int width) {
    if (width <= state_->contentWidth)
        return;
    state_->contentWidth = width;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

int DirectoryOutline::visibleRowCount() const {
    return std::max(1, viewport()->height() / rowHeight);
}

void DirectoryOutline::updateScrollBars() {
    const auto& rows = state_->tree.rows();
    const int visible = visibleRowCount();
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(rows.size()) - visible));
    verticalScrollBar()->setPageStep(visible);
    int width = 0;
    for (const auto* node : rows)
        width = std::max(width, textLeft(node->depth) + estimatedTextWidth(node) + margin);
    state_->contentWidth = width;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(indent);
}

void DirectoryOutline::ensureVisible(int row) {
    if (row < 0)
        return;
    const int first = verticalScrollBar()->value();
    const int visible = visibleRowCount();
    if (row < first)
        verticalScrollBar()->setValue(row);
    else if (row >= first + visible)
        verticalScrollBar()->setValue(row - visible + 1);
}

// A name wider than the view shows from its picture on, as far as the view reaches.
void DirectoryOutline::revealSelection() {
    state_->followSelection = true;
    DirectoryTree::Node* node = state_->selected;
    if (!node)
        return;
    ensureVisible(node->row);
    const int left = pictureLeft(node->depth) - margin;
    const int right = textLeft(node->depth) + textWidth(node) + margin;
    widenTo(right);
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(std::min(left, std::max(bar->value(), right - viewport()->width())));
}

int DirectoryOutline::rowAt(int y) const {
    if (y < 0)
        return -1;
    const int row = verticalScrollBar()->value() + y / rowHeight;
    return row < static_cast<int>(state_->tree.rows().size()) ? row : -1;
}

void DirectoryOutline::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const auto& rows = state_->tree.rows();
    const int first = verticalScrollBar()->value();
    const int last = std::min(static_cast<int>(rows.size()), first + visibleRowCount() + 1);
    const int dx = -horizontalScrollBar()->value();
    const QPen linePen(palette().color(QPalette::Dark), 1, Qt::DotLine);
    for (int row = first; row < last; ++row) {
        DirectoryTree::Node* node = rows[static_cast<std::size_t>(row)];
        const int top = (row - first) * rowHeight;
        const int middle = top + rowHeight / 2;
        const int bottom = top + rowHeight - 1;
        if (node->depth > 0) {
            painter.setPen(linePen);
            const int x = lineX(node->depth - 1) + dx;
            painter.drawLine(x, top, x, node->hasNextSibling() ? bottom : middle);
            painter.drawLine(x, middle, pictureLeft(node->depth) + dx - 1, middle);
            for (const auto* above = node->parent; above->depth > 0; above = above->parent)
                if (above->hasNextSibling()) {
                    const int ax = lineX(above->depth - 1) + dx;
                    painter.drawLine(ax, top, ax, bottom);
                }
        }
        const QRect shown = rowRect(row);
        const QPixmap& picture = folderPicture(pictureOf(node));
        painter.drawPixmap(shown.left() + (pictureWidth - picture.width()) / 2,
                           top + (rowHeight - picture.height()) / 2, picture);
        const QRect textRect = shown.adjusted(pictureWidth + textGap, 0, 0, 0);
        widenTo(shown.right() - dx + 1 + margin);
        const bool selected = node == state_->selected;
        if (selected)
            painter.fillRect(textRect, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         toDisplay(node->name));
        if (selected && hasFocus()) {
            // The dotted frame of a focused item, drawn the same way whatever the style.
            painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
            painter.drawRect(textRect.adjusted(0, 0, -1, -1));
        }
    }
}

// Names are measured once; a new font makes every measure stale.
void DirectoryOutline::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() != QEvent::FontChange || !state_ || !state_->tree.root())
        return;
    measureBytes();
    std::vector<DirectoryTree::Node*> pending{state_->tree.root()};
    while (!pending.empty()) {
        DirectoryTree::Node* node = pending.back();
        pending.pop_back();
        node->textWidth = -1;
        for (auto& child : node->children)
            pending.push_back(child.get());
    }
    rowsChanged();
}

void DirectoryOutline::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    if (state_->followSelection)
        revealSelection();
}

void DirectoryOutline::scrollContentsBy(int, int) {
    viewport()->update();
}

void DirectoryOutline::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(event->position().toPoint().y());
    state_->pressed = row < 0 ? nullptr : state_->tree.rows()[static_cast<std::size_t>(row)];
}

// A click selects when the button comes up, as the first click of a double-click does.
void DirectoryOutline::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !state_->pressed)
        return;
    DirectoryTree::Node* node = state_->pressed;
    state_->pressed = nullptr;
    guarded([&] { select(node, SelectedBy::Pointer); });
}

void DirectoryOutline::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    state_->pressed = nullptr;
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0)
        guarded([&] { toggle(state_->tree.rows()[static_cast<std::size_t>(row)]); });
}

void DirectoryOutline::keyPressEvent(QKeyEvent* event) {
    const int current = state_->selected ? state_->selected->row : 0;
    const int page = visibleRowCount();
    const int last = static_cast<int>(state_->tree.rows().size()) - 1;
    const auto moveTo = [&](int row) {
        guarded([&] {
            select(state_->tree.rows()[static_cast<std::size_t>(std::clamp(row, 0, last))],
                   SelectedBy::Keys);
        });
    };
    switch (event->key()) {
    case Qt::Key_Up:
        return moveTo(current - 1);
    case Qt::Key_Down:
        return moveTo(current + 1);
    case Qt::Key_PageUp:
        return moveTo(current - page);
    case Qt::Key_PageDown:
        return moveTo(current + page);
    case Qt::Key_Home:
        return moveTo(0);
    case Qt::Key_End:
        return moveTo(last);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return guarded([&] { toggle(state_->selected); });
    case Qt::Key_Plus:
        return guarded([&] { expand(state_->selected); });
    case Qt::Key_Minus:
        return guarded([&] { collapse(state_->selected); });
    case Qt::Key_Asterisk:
        return guarded([&] { expandAll(state_->selected); });
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// A screen reader takes the focus on to the selected row, as in any tree.
void DirectoryOutline::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (state_->selected)
        announceSelection(this, state_->selected->row);
}

void DirectoryOutline::select(DirectoryTree::Node* node, SelectedBy by) {
    if (node == state_->selected)
        return;
    keptUntilDone([&] {
        state_->selected = node;
        if (by == SelectedBy::Keys)
            revealSelection();
        else
            ensureVisible(node->row);
        viewport()->update();
        announceSelection(this, node->row);
        setDirectory(state_->tree.pathOf(node));
    });
}

// A command the user gives up while it waits for a drive, here or further down the chain it
// starts, leaves the tree as it found it: drive, directory, selection, the tree itself and the
// current directory.
void DirectoryOutline::keptUntilDone(const std::function<void()>& step) {
    const std::string drive = state_->drive;
    const std::string directory = state_->directory;
    DirectoryTree::Node* const selected = state_->selected;
    std::optional<DirectoryTree> replaced;
    state_->replaced = &replaced;
    const auto forget = qScopeGuard([this] { state_->replaced = nullptr; });
    undoIfCancelled(step, [&] {
        if (replaced)
            state_->tree = std::move(*replaced);
        state_->drive = drive;
        state_->directory = directory;
        state_->selected = selected;
        state_->pressed = nullptr;
        rowsChanged();
        if (selected)
            announceSelection(this, selected->row);
    });
}

void DirectoryOutline::toggle(DirectoryTree::Node* node) {
    if (node->expanded)
        collapse(node);
    else
        expand(node);
}

void DirectoryOutline::expand(DirectoryTree::Node* node) {
    state_->tree.expand(node);
    rowsChanged();
    announceExpansion(this, node->row);
}

// A selection hidden by the collapse moves up to the collapsed node; the directory stays.
void DirectoryOutline::collapse(DirectoryTree::Node* node) {
    state_->tree.collapse(node);
    const bool selectionMoved =
        state_->selected != node && DirectoryTree::isWithin(state_->selected, node);
    if (selectionMoved)
        state_->selected = node;
    rowsChanged();
    announceExpansion(this, node->row);
    if (selectionMoved)
        announceSelection(this, node->row);
}

// Expands every node below, reading every level, and enters each directory once: a link back to
// a directory already on the way is shown but not followed. Each level is opened from its
// parent's open directory, so no path is built or walked again on the way down. Given up, the
// walk keeps what it has shown.
void DirectoryOutline::expandAll(DirectoryTree::Node* node) {
    auto walk = std::make_shared<TreeWalk>(state_->tree, node);
    const std::string path = state_->tree.pathOf(node);
    // Between pieces the hourglass stays: the walk is one wait to the user.
    WaitCursor hourglass;
    undoIfCancelled(
        [&] {
            while (!walk->done()) {
                waitForDrive(path, [walk] { walk->advance(walkPiece); });
                walk->applyTo(state_->tree);
                if (!walk->done()) {
                    hourglass.show();
                    rowsChanged();
                }
            }
        },
        [&] { rowsChanged(); });
    rowsChanged();
    announceExpansion(this, node->row);
}

} // namespace qf::platform
