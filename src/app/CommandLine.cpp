/*
 * Turns the program's arguments into a CommandLine: where to start, the folder given, and an exit
 * status once --help, --version or a refusal has answered it.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <string_view>

namespace qf::app {

namespace {

constexpr const char* usage = "Usage: quillfen [FOLDER]\n";

constexpr const char* help =
    "Look after the script and volume files of the game TRIBES.\n"
    "\n"
    "Quillfen starts in FOLDER, or without it in the current directory: the directory tree\n"
    "and the file list show it first, and the settings file Data/QFOPT.dat and the editor\n"
    "durirudo are looked for there.\n"
    "\n"
    "  --from-menu  start in the game folder last worked in, else in a TRIBES base folder\n"
    "               found in the Wine prefixes, else in the home folder (the menu entry\n"
    "               starts it so)\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "See man quillfen.\n";

CommandLine refused(const std::string& why) {
    // Prints the reason, the usage and a hint to standard error, and the process then ends with
    // status 2.
    std::fprintf(stderr, "quillfen: %s\n%sTry 'quillfen --help'.\n", why.c_str(), usage);
    return {StartIn::CurrentDirectory, {}, 2};
}

} // namespace

CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    // Cleared by '--', so later arguments such as '--help' are taken as folder names.
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--help") {
            std::printf("%s%s", usage, help);
            return {StartIn::CurrentDirectory, {}, 0};
        } else if (options && arg == "--version") {
            std::printf("quillfen %s\n", QUILLFEN_VERSION);
            return {StartIn::CurrentDirectory, {}, 0};
        } else if (options && arg == "--from-menu") {
            // Leaves a folder already given in place: 'quillfen DIR --from-menu' still starts in
            // DIR.
            if (line.startIn == StartIn::CurrentDirectory)
                line.startIn = StartIn::GameFolder;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // Reached only for arguments longer than one byte, so a lone '-' goes on to be taken
            // as a folder.
            return refused("unknown option '" + std::string(arg) + "'");
        } else if (line.startIn == StartIn::Folder) {
            // A second folder is refused, whether or not a '--' came between.
            return refused("one folder at most");
        } else {
            line.startIn = StartIn::Folder;
            line.folder = arg;
        }
    }
    return line;
}

} // namespace qf::app
