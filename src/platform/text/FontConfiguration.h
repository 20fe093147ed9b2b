#pragma once

typedef struct _FcConfig FcConfig;

namespace qf::platform {

// The system's font configuration (fontconfig's files and its font list) takes a few
// milliseconds to read, and the first text measured waits for it. Started before the application
// object is made, the read runs on a thread of its own while Qt starts, and makes what it read
// the library's current configuration.
void startReadingFontConfiguration();
// Returns once the read started above has ended; at once if none was started. Call it before
// the first font is looked up, so that Qt does not read the configuration a second time
// meanwhile. Both are called from the GUI thread.
void awaitFontConfiguration();

// What the read above reads: the configuration as FcInit() reads it, less the one step that
// changes no match (see the source). nullptr where FcInit() must read it itself, with the
// fallbacks and warnings it has for a broken setup. The caller owns it (FcConfigDestroy).
FcConfig* readFontConfiguration();

} // namespace qf::platform
