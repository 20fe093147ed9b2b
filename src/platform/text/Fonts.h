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

// The installed family that a font of the family is drawn in when it does not merge in other
// fonts for missing characters: the family itself if installed, else its first installed
// substitute; the family itself when neither is. Asking for this family gives the same face
// without Qt first asking fontconfig for the missing family's whole fallback order, once for
// each style. Waits for awaitFontConfiguration() first.
QString installedFamily(const QString& family);

} // namespace qf::platform
