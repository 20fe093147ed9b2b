// The program entry: the application object, its title, the window set and the loop.
#include "Resources.h"
#include "app/CommandLine.h"
#include "app/ProcessKeeper.h"
#include "app/StartFolder.h"
#include "forms/WindowSet.h"
#include "platform/window/ApplicationTitle.h"
#include "platform/window/DriveWait.h"
#include "platform/window/Explore.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt aborts with a plugin message that tells a user nothing.
bool displayAvailable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(qf::resources::picture(QStringLiteral("pictures/icon%1.png").arg(size)));
    return icon;
}

// The windows from the splash to the end of the loop, in the start-up directory entered.
int runApplication(char** argv, qf::app::StartEntry& start) {
    // The arguments are the program's own; Qt gets none to read as its options.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("quillfen"));
    // Lets Wayland compositors match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.quillfen"));
    QApplication::setQuitOnLastWindowClosed(false);
    qf::platform::setApplicationTitle("Quillfen");
    qf::platform::sendFoldersToFileManager();
    qf::forms::showSplashFirst();
    // Its six pictures are decoded once the splash is up; the splash's entry takes the icon then.
    QApplication::setWindowIcon(applicationIcon());
    if (!qf::app::finishEnteringStartFolder(start)) {
        qf::forms::destroyWindowSet();
        return 1;
    }
    // The splash closed meanwhile: no more windows, and no loop.
    if (!qf::platform::applicationQuitting()) {
        qf::forms::createTheOtherWindows();
        qf::app::rememberStartFolder();
    }
    const int result = qf::platform::applicationQuitting() ? 0 : QApplication::exec();
    qf::forms::destroyWindowSet();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const qf::app::CommandLine line = qf::app::readCommandLine(argc, argv);
    if (line.exitStatus)
        return *line.exitStatus;
    if (!displayAvailable()) {
        std::fprintf(stderr, "quillfen: no graphical display found (DISPLAY and WAYLAND_DISPLAY "
                             "are unset).\nStart it from a desktop session, or under Xvfb with "
                             "xvfb-run quillfen.\n");
        return 1;
    }
    qf::app::keepUntilProgramEnds();
    std::optional<qf::app::StartEntry> start = qf::app::enterStartFolder(line);
    // Its drive may still hold the start folder's move: the end is the keeper's.
    if (!start)
        qf::app::endProgram(1);
    qf::forms::prepareSplash();
    // The application object is gone, and the windows with it, before the process ends.
    qf::app::endProgram(runApplication(argv, *start));
}
