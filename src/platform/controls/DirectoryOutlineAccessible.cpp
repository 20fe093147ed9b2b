/*
 * Exposes the directory outline to screen readers through QAccessible. The outline's interface
 * reports each shown row as a child. Row interfaces are made on first request, one per path, and
 * their ids are kept in a map until the outline's interface is destroyed. A row interface looks up
 * its current index by path on each query, so it keeps working while rows above it come and go.
 * The three announce functions send reorder, expansion and selection or focus events, and do
 * nothing while no accessibility client is active.
 */
#include "platform/controls/DirectoryOutlineAccessible.h"

#include "platform/controls/DirectoryOutline.h"
#include "platform/text/DisplayText.h"
#include "platform/window/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <map>
#include <string>

namespace qf::platform {

namespace {

// The index of the row showing path, or -1 when no shown row does (collapsed away, or the
// tree was built anew for another drive). The row is looked for where it was last found first,
// so that a reader walking the rows does not search the whole tree for each.
int indexOfPath(const DirectoryOutline* tree, const std::string& path, int hint) {
    // A reader walking the rows in order finds each one at its hint; the full scan below runs only
    // after rows have shifted or the hint is stale.
    if (hint >= 0 && hint < tree->rowCount() && tree->row(hint).path == path)
        return hint;
    for (int index = 0; index < tree->rowCount(); ++index)
        if (tree->row(index).path == path)
            return index;
    return -1;
}

// One row. It is known by its directory's path, which stays the same while rows above it
// come and go.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(DirectoryOutline* tree, std::string path, int index)
        : tree_(tree), path_(std::move(path)), hint_(index) {}

    // The QPointer turns null once the outline is destroyed, and a row whose path is no longer
    // shown gives index -1, so either case makes the row invalid while its registration stays in
    // the map.
    bool isValid() const override { return tree_ && index() >= 0; }
    // Rows are no QObjects; they are identified by path alone.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return tree_ ? tree_->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(tree_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return toDisplay(tree_->row(index()).name);
        if (kind == QAccessible::Description)
            return toDisplay(path_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QWidget* viewport = tree_->viewport();
        // The rect spans the viewport's full width and one rowHeight; for example, with the scroll
        // bar at 10, the row at index 12 starts at viewport y 32 before mapping to global
        // coordinates.
        return {viewport->mapToGlobal(QPoint(0, top())),
                QSize(viewport->width(), DirectoryOutline::rowHeight)};
    }

    QAccessible::Role role() const override { return QAccessible::TreeItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const DirectoryOutline::Row row = tree_->row(index());
        state.selectable = true;
        state.focusable = true;
        state.selected = row.selected;
        state.focused = row.selected && tree_->hasFocus();
        state.expandable = row.expandable;
        // Expanded and collapsed are set only for expandable rows, so a leaf reports neither.
        state.expanded = row.expandable && row.expanded;
        state.collapsed = row.expandable && !row.expanded;
        // A row is offscreen only when it lies wholly outside the viewport: a top of -16 ends at 0
        // and counts as off, while a top of -15 still shows one pixel.
        state.offscreen =
            top() + DirectoryOutline::rowHeight <= 0 || top() >= tree_->viewport()->height();
        return state;
    }

    int index() const {
        // Each lookup stores the found index back as the hint, which is why hint_ is mutable.
        hint_ = tree_ ? indexOfPath(tree_, path_, hint_) : -1;
        return hint_;
    }

private:
    // Where the row stands in the viewport, scrolled as it is.
    int top() const {
        // This dereferences tree_ without a check; rect and state call it only after isValid has
        // passed.
        return (index() - tree_->verticalScrollBar()->value()) * DirectoryOutline::rowHeight;
    }

    QPointer<DirectoryOutline> tree_;
    std::string path_;
    mutable int hint_;
};

class DirectoryOutlineAccessible : public QAccessibleWidget {
public:
    explicit DirectoryOutlineAccessible(DirectoryOutline* tree)
        : QAccessibleWidget(tree, QAccessible::Tree) {}

    // Deletes every row interface this object registered, by the ids kept in the map.
    ~DirectoryOutlineAccessible() override {
        for (const auto& [path, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return tree()->rowCount(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= tree()->rowCount())
            return nullptr;
        const std::string path = tree()->row(index).path;
        // Reusing the registered interface gives a directory the same identity on every query,
        // even after its row index changes.
        if (const auto known = rows_.find(path); known != rows_.end())
            return QAccessible::accessibleInterface(known->second);
        auto* row = new RowAccessible(tree(), path, index);
        rows_[path] = QAccessible::registerAccessibleInterface(row);
        return row;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const RowAccessible*>(child);
        // A child of any other interface type gives -1.
        return row ? row->index() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = tree()->viewport()->mapFromGlobal(QPoint(x, y));
        if (!tree()->viewport()->rect().contains(at))
            return nullptr;
        // The row comes from the scroll position plus the whole rows above y; with the scroll bar
        // at 10 and y 40, it is row 12. A y past the last row gets nullptr from child.
        return child(tree()->verticalScrollBar()->value() + at.y() / DirectoryOutline::rowHeight);
    }

    QAccessibleInterface* focusChild() const override {
        // The focus child is the selected row, found by a linear scan, or none when nothing is
        // selected.
        for (int index = 0; index < tree()->rowCount(); ++index)
            if (tree()->row(index).selected)
                return child(index);
        return nullptr;
    }

private:
    DirectoryOutline* tree() const { return static_cast<DirectoryOutline*>(widget()); }

    mutable std::map<std::string, QAccessible::Id> rows_;
};

} // namespace

void installDirectoryOutlineAccessibility() {
    qf::platform::installAccessibleFactory<DirectoryOutline, DirectoryOutlineAccessible>();
}

void announceRowsChanged(DirectoryOutline* tree) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(tree, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void announceExpansion(DirectoryOutline* tree, int index) {
    if (!QAccessible::isActive() || index < 0)
        return;
    // Both flags are marked as changed because a toggle turns one on and the other off; the reader
    // then asks state() for the new values.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(tree, changed);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

void announceSelection(DirectoryOutline* tree, int index) {
    if (!QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent selection(tree, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
    // The focus event follows only while the tree has keyboard focus, matching the focused flag
    // that state() reports.
    if (tree->hasFocus()) {
        QAccessibleEvent focus(tree, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace qf::platform
