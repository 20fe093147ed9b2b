#pragma once

#include <optional>
#include <string>

namespace qf::settings {

// The game folder the program last started in: the last start-up directory that had a settings
// folder, kept in the state folder (qf::host::stateFolder()) for the next start from the menu.

// The folder remembered, when one is. Its drive is not asked: the folder may have gone since.
std::optional<std::string> rememberedGameFolder();

// Remembers directory when it holds a settings folder and is not remembered already. The file
// is replaced whole, so a reader never sees half of it. False when it could not be stored:
// nothing the user asked for is lost then, so callers go on.
bool rememberGameFolder(const std::string& directory);

} // namespace qf::settings
