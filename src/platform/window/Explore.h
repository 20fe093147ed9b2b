#pragma once

#include <QUrl>
#include <string>

namespace qf::platform {

// The file URL of a directory, its path bytes percent-encoded as they are, so that a name that
// is not valid UTF-8 still names the same directory.
QUrl directoryUrl(const std::string& directory);

// Opens the directory in the desktop's file manager. Nothing comes back: a failure is silent.
void exploreDirectory(const std::string& directory);

// From here on, the file URLs the program opens go to the file manager openInFileManager()
// picks, which is never Quillfen itself: where Quillfen's own "Open With" entry has become the
// default for folders, the desktop's own opener would start a second Quillfen. Needs the
// application object, which owns the handler.
void sendFoldersToFileManager();

} // namespace qf::platform
