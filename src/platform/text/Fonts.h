#pragma once

#include <QFont>
#include <QString>

namespace qf::platform {

// The windows are designed in Times New Roman and MS Sans Serif; their metric-compatible
// Liberation faces stand in where those are not installed.
void installFontSubstitutes();

// A font of the family at a character height in pixels, as the window designs give them.
QFont pixelFont(const QString& family, int pixels);

// The installed family that a font of the family is drawn in when it does not merge in other
// fonts for missing characters: the family itself if installed, else its first installed
// substitute; the family itself when neither is. Asking for this family gives the same face
// without Qt first asking fontconfig for the missing family's whole fallback order, once for
// each style. Waits for awaitFontConfiguration() first.
QString installedFamily(const QString& family);

} // namespace qf::platform
