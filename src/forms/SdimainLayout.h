#pragma once

#include <QRect>

// The main window's design: its client area and the bounds of what sits in it. The window is
// built at these bounds and every resize keeps each anchored edge's designed distance to the
// client's edges, so a change here moves creation and layout together.
namespace qf::forms::layout {

constexpr int kClientWidth = 573;
constexpr int kClientHeight = 400;

constexpr QRect kToolBar(0, 0, kClientWidth, 33);
constexpr QRect kNotebook(0, 36, 229, 345);
constexpr QRect kPreview(232, 36, 336, 345);
constexpr QRect kStatusBar(0, 381, kClientWidth, 19);

// On the notebook's pages.
constexpr QRect kDriveSelector(0, 0, 221, 21);
constexpr QRect kTree(0, 24, 221, 289);
constexpr QRect kFileList(0, 4, 221, 309);

// On every resize the tree and the list are fitted to the notebook's height less these.
constexpr int kTreeShorterThanNotebook = 52;
constexpr int kListShorterThanNotebook = 30;

// What an edge anchored to the client's right or bottom keeps as its distance to it.
constexpr int rightGap(const QRect& bounds) {
    return kClientWidth - (bounds.x() + bounds.width());
}
constexpr int bottomGap(const QRect& bounds) {
    return kClientHeight - (bounds.y() + bounds.height());
}

} // namespace qf::forms::layout
