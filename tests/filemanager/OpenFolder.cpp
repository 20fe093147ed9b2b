// Explores one folder the way the program does, in the desktop its environment describes, and
// prints the desktop entry picked for it (empty when none): the tool desktop/check-explore.sh
// runs in one private desktop after another.
#include "platform/window/Explore.h"
#include "platform/window/FileManager.h"

#include <QGuiApplication>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: open-folder FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    QGuiApplication app(argc, argv);
    qf::platform::sendFoldersToFileManager();
    std::printf("%s\n", qf::platform::folderHandler().c_str());
    qf::platform::exploreDirectory(folder);
    return 0;
}
