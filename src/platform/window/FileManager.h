#pragma once

#include <string>

namespace qf::platform {

// The desktop entry that opens a folder, asked of GLib as GLib-based file managers ask it: the
// default application for folders, unless it starts Quillfen (its own "Open With" entry, or one
// a desktop made from the command typed under "Open With"); then the first other entry that is
// a file manager. Its desktop id, or empty when there is none.
std::string folderHandler();

// Starts folderHandler() on the directory, its path bytes as they are. False when there is no
// file manager or it could not be started.
bool openInFileManager(const std::string& directory);

} // namespace qf::platform
