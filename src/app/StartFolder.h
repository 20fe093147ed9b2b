#pragma once

#include "app/CommandLine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qf::host {
class DirectoryMove;
}

namespace qf::app {

// The start-up directory on its way to being current. A drive that answers at once is done with
// before any window is made; one that does not is waited for with the splash on screen, where
// the user can give it up.
struct StartEntry {
    // The folder whose drive has not answered yet; empty once there is nothing left to wait for.
    std::string waitingFor;
    std::shared_ptr<host::DirectoryMove> move;
    // Where the start goes when the folder waited for is given up or cannot be entered: the
    // menu's later choices.
    std::vector<std::string> fallbacks;
    // A folder given on the command line: one that cannot be entered ends the start.
    bool given = false;
};

// Makes the start-up directory the command line asks for current, or starts to. A folder given
// that cannot be entered is reported on the standard error: nothing then.
std::optional<StartEntry> enterStartFolder(const CommandLine& line);

// With the splash on screen: waits for a start-up directory whose drive had not answered, Esc
// giving it up (the start then goes on where the menu would go next, or stays where the program
// was started). False when a folder given turns out not to be one that can be entered, reported
// on the standard error.
bool finishEnteringStartFolder(StartEntry& entry);

// Remembers the start-up directory for the next start from the menu when it holds a settings
// folder.
void rememberStartFolder();

} // namespace qf::app
