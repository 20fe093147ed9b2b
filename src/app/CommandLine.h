#pragma once

#include <optional>
#include <string>

namespace qf::app {

// Where the program is to start.
enum class StartIn {
    CurrentDirectory, // no argument: as started from a terminal
    Folder,           // quillfen FOLDER
    GameFolder,       // --from-menu: the menu entry's start
};

struct CommandLine {
    StartIn startIn = StartIn::CurrentDirectory;
    std::string folder;
    // Set when the command line has been answered (--help, --version) or refused: the process
    // ends with this status, the answer printed.
    std::optional<int> exitStatus;
};

// Reads the arguments. --help and --version print to the standard output, a wrong command line
// prints why and the usage to the standard error.
CommandLine readCommandLine(int argc, char** argv);

} // namespace qf::app
