#include "platform/window/DriveWait.h"

#include "host/Directory.h"
#include "host/DirectoryMove.h"
#include "host/DriveCalls.h"
#include "host/Drives.h"
#include "host/IoError.h"
#include "platform/text/DisplayText.h"
#include "platform/window/HeldInput.h"
#include "platform/window/WaitCursor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <mutex>
#include <set>
#include <vector>

namespace qf::platform {

namespace {

using namespace std::chrono_literals;

// Work that ends within this is waited for with the window's thread blocked, so that on a fast
// drive nothing is painted or handled in the middle of a handler: well under a frame.
constexpr auto quietWait = 8ms;
// When the status bar starts to name what is waited for.
constexpr int reportAfterMs = 500;

struct Wait {
    Wait(std::string waited, host::DriveCall started)
        : drive(std::move(waited)), call(std::move(started)) {}
    std::string drive;
    host::DriveCall call;
    QEventLoop loop;
    bool cancelled = false;
};

// The waits in progress on the window's thread, innermost last.
std::vector<Wait*>& waits() {
    static std::vector<Wait*> all;
    return all;
}

// The drives the user gave up waiting for since their last command: the rest of that command,
// or of the start, goes on without them instead of asking for one Esc after another.
std::set<std::string>& givenUp() {
    static std::set<std::string> drives;
    return drives;
}

bool& quitting() {
    static bool on = false;
    return on;
}

WaitStatus& waitStatus() {
    static WaitStatus status;
    return status;
}

void report(const QString& text) {
    if (waitStatus().show)
        waitStatus().show(text);
}

void wakeWaits() {
    for (Wait* wait : waits())
        if (wait->call.finished())
            wait->loop.quit();
}

// A drive's thread wakes the window's thread only while a wait is in progress, and never once
// the application object is gone.
std::mutex& wakeLock() {
    static std::mutex lock;
    return lock;
}
bool& waking() {
    static bool on = false;
    return on;
}

void wakeFromDriveThread() {
    std::lock_guard held(wakeLock());
    if (waking())
        QMetaObject::invokeMethod(QCoreApplication::instance(), wakeWaits, Qt::QueuedConnection);
}

void setWaking(bool on) {
    std::lock_guard held(wakeLock());
    waking() = on;
}

HeldInput& heldInput() {
    static auto* input = new HeldInput(
        [] {
            if (!waits().empty()) {
                waits().back()->cancelled = true;
                waits().back()->loop.quit();
            }
        },
        [] { givenUp().clear(); });
    return *input;
}

// Hands on what was held once every wait has ended, from the event loop, that is once the
// handler that waited has ended too.
void handOnLater() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (waits().empty())
            heldInput().handOn();
    });
}

void waitInLoop(Wait& wait, const std::string& path) {
    WaitCursor hourglass;
    hourglass.show();
    QTimer reportTimer;
    reportTimer.setSingleShot(true);
    bool reported = false;
    QString shownBefore;
    const QString shownPath = toDisplay(path);
    QObject::connect(&reportTimer, &QTimer::timeout, [&] {
        if (waitStatus().shown)
            shownBefore = waitStatus().shown();
        report(QStringLiteral("Waiting for %1 - press Esc to cancel").arg(shownPath));
        reported = true;
    });
    reportTimer.start(reportAfterMs);

    waits().push_back(&wait);
    heldInput().setHolding(true);
    setWaking(true);
    if (!wait.call.finished() && !quitting())
        wait.loop.exec();
    waits().pop_back();
    if (waits().empty()) {
        setWaking(false);
        heldInput().setHolding(false);
        handOnLater();
    }

    if (!wait.call.finished()) {
        wait.call.abandon();
        if (wait.cancelled) {
            givenUp().insert(wait.drive);
            report(QStringLiteral("Cancelled waiting for %1").arg(shownPath));
        } else if (reported)
            report(shownBefore);
        throw WaitCancelled{};
    }
    if (reported)
        report(shownBefore);
}

} // namespace

void setWaitStatus(WaitStatus status) {
    waitStatus() = std::move(status);
}

void waitForDriveWork(const std::string& path, std::function<void()> work) {
    std::string drive = host::mountOfPath(path);
    if (givenUp().count(drive))
        throw WaitCancelled{};
    host::DriveCall call = host::startOnDrive(drive, std::move(work), wakeFromDriveThread);
    Wait wait(std::move(drive), std::move(call));
    if (!wait.call.waitFor(quietWait))
        waitInLoop(wait, path);
    if (auto failure = wait.call.failure())
        std::rethrow_exception(failure);
}

void enterDirectory(const std::string& path) {
    auto move = std::make_shared<host::DirectoryMove>(path);
    try {
        waitForDriveWork(path, [move] { move->run(); });
    } catch (const WaitCancelled&) {
        if (move->giveUp())
            throw;
        // It took effect as the user gave up: the step is done, not cancelled.
    }
}

namespace {

// The current directory of a moment, held by its handle, to go back to.
struct DirectoryBefore {
    // Which drive's thread a move back runs on; a current directory that has been removed is
    // still held, and any thread can make it current again.
    std::string path = [] {
        try {
            return host::currentDirectory();
        } catch (const host::IoError&) {
            return std::string("/");
        }
    }();
    host::DirectoryMove move{host::DirectoryMove::BackToHere{}};
};

// Makes it current again; a second cancel or a failure leaves the directory where it is.
void goBackTo(const std::shared_ptr<DirectoryBefore>& before) {
    // Still there, as after a move given up before it took effect: nothing to ask any drive,
    // least of all one that hangs.
    if (host::isCurrentDirectory(before->path))
        return;
    try {
        waitForDriveWork(before->path, [before] { before->move.run(); });
    } catch (const WaitCancelled&) {
        before->move.giveUp();
    } catch (const host::IoError&) {
        // The directory the program was in has gone meanwhile: the next command that needs
        // one makes its own current.
    }
}

} // namespace

void undoIfCancelled(const std::function<void()>& step, const std::function<void()>& undo) {
    const auto before = std::make_shared<DirectoryBefore>();
    try {
        step();
    } catch (const WaitCancelled&) {
        undo();
        goBackTo(before);
        throw;
    }
}

bool waitingForDrive() {
    return !waits().empty();
}

void quitApplication() {
    quitting() = true;
    QCoreApplication::quit();
    for (Wait* wait : waits())
        wait->loop.quit();
}

bool applicationQuitting() {
    return quitting();
}

} // namespace qf::platform
