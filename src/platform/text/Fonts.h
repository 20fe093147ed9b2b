#pragma once

#include <QFont>

namespace qf::platform {

// The windows are designed in Times New Roman and MS Sans Serif; their metric-compatible
// Liberation faces stand in where those are not installed.
void installFontSubstitutes();

// The design's fonts, each made here only, at a character height in pixels as the window
// designs give them.
// The dialogs, the splash's credits and the notebook's tabs: MS Sans Serif at 11 pixels.
QFont dialogFont();
// The main window's own text (bold there) and the splash's heading: MS Sans Serif at 13 pixels.
QFont systemFont();
// The drive selector, the tree, the file list and the preview: Times New Roman at 13 pixels.
QFont browserFont();

} // namespace qf::platform
