#pragma once

#include <string>

namespace qf::preview {
class PreviewEdit;
}

namespace qf::forms {

// The Preview command's steps on a pane: load the file at path in place of what it shows (a
// failure ends the command here and propagates, leaving the pane empty; Esc while the drive is
// waited for leaves it as it was), colour its comments blue and put the caret before the first
// character.
void previewFile(qf::preview::PreviewEdit& pane, const std::string& path);

} // namespace qf::forms
