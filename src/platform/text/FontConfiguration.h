#pragma once

#include <string>
#include <vector>

typedef struct _FcConfig FcConfig;

namespace qf::platform {

// The system's font configuration (fontconfig's files and its font list) takes a few
// milliseconds to read, and the first text measured waits for it. Started before the application
// object is made, the read runs on a thread of its own while Qt starts, and makes what it read
// the library's current configuration. It is read once: later calls do nothing.
void startReadingFontConfiguration();
// Returns once the read started above has ended; at once if none was started. Call it before
// the first font is looked up, so that Qt does not read the configuration a second time
// meanwhile. Both are called from the GUI thread.
void awaitFontConfiguration();

// What the read above reads: the configuration as FcInit() reads it, less the one step that
// changes no match (see the source). nullptr where FcInit() must read it itself, with the
// fallbacks and warnings it has for a broken setup. The caller owns it (FcConfigDestroy).
FcConfig* readFontConfiguration();

// The files and folders a change of which can change how text of the families is drawn: the
// configuration's files and their folders, the places of a user's own configuration and fonts
// (also where there are none yet), the font folders, and the families' font files. Waits for
// awaitFontConfiguration() first.
std::vector<std::string> fontFilesOf(const std::vector<std::string>& families);

} // namespace qf::platform
