#pragma once

namespace qf::platform {

// The system's font configuration (fontconfig's files and its font list) takes a few
// milliseconds to read, and the first text measured waits for it. Started before the application
// object is made, the read runs on a thread of its own while Qt starts.
void startReadingFontConfiguration();
// Returns once the read started above has ended; at once if none was started. Call it before
// the first font is looked up, so that Qt does not read the configuration a second time
// meanwhile. Both are called from the GUI thread.
void awaitFontConfiguration();

} // namespace qf::platform
