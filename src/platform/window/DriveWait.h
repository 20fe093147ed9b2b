#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qf::platform {

// Thrown out of a wait the user gave up (Esc), or that the program's end cut short. Not a
// std::exception, so that nothing that reports failures takes it for one: guarded() ends the
// handler quietly, and the program stays as it was before the step that waited.
struct WaitCancelled {};

// Where the waiting is told: the main window's status bar. What it shows when a wait starts is
// shown again when the wait ends well; a cancelled wait leaves the cancellation on it.
struct WaitStatus {
    std::function<QString()> shown;
    std::function<void(const QString& text)> show;
};
void setWaitStatus(WaitStatus status);

// Runs work on the thread of the drive path lies on, and returns when it has ended, with its
// result or by rethrowing its exception. Meanwhile the windows are repainted and answer the
// window manager; clicks and keys are held, and handled in their order once the handler that
// waits has ended; after a short while the pointer is the hourglass, and after half a second
// the status bar names path and says that Esc cancels. Esc gives up the work (WaitCancelled):
// a drive that hangs keeps only its own thread. It gives up the drive too until the user's next
// click or key: later waits for it meanwhile, the rest of the command or of the start, are given
// up at once. Work that ends at once shows none of this.
// The work may outlive the caller, so it must own everything it uses.
void waitForDriveWork(const std::string& path, std::function<void()> work);

template <typename Work> auto waitForDrive(const std::string& path, Work work) -> decltype(work()) {
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
        waitForDriveWork(path, std::move(work));
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        waitForDriveWork(path,
                         [result, work = std::move(work)]() mutable { result->emplace(work()); });
        return std::move(**result);
    }
}

// Makes path the current directory from its drive's thread. Raises IoError as
// host::setCurrentDirectory does; WaitCancelled when given up, the current directory then
// staying where it was.
void enterDirectory(const std::string& path);

// Runs step; when the user gives it up (WaitCancelled), runs undo and makes the directory that
// was current before step current again, then passes the cancel on, so that a command they
// cancel leaves things as it found them. Failures pass on untouched: what a handler did before
// its failing step stands.
void undoIfCancelled(const std::function<void()>& step, const std::function<void()>& undo);

// Whether a handler is waiting for a drive now.
bool waitingForDrive();

// Ends the application's loop as QCoreApplication::quit() does once the loop runs, and before it
// runs too, when quit() does nothing: the start-up then goes on to no loop. A wait in progress,
// and any begun after, ends as cut short (WaitCancelled).
void quitApplication();
// Whether quitApplication() has been called.
bool applicationQuitting();

} // namespace qf::platform
