#pragma once

#include "app/CommandLine.h"

namespace qf::app {

// Makes the start-up directory the command line asks for current, before any window is made.
// A folder given that cannot be entered is reported on the standard error: false then.
bool enterStartFolder(const CommandLine& line);

// Remembers the start-up directory for the next start from the menu when it holds a settings
// folder.
void rememberStartFolder();

} // namespace qf::app
