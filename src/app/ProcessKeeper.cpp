#include "app/ProcessKeeper.h"

#include "host/DriveCalls.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qf::app {

namespace {

// The child's end of the pipe the status goes through; -1 when no parent waits.
int statusPipe = -1;
pid_t program = 0;

constexpr std::array passedOn{SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void passOn(int signal) {
    ::kill(program, signal);
}

// Ends the parent as the child ended.
[[noreturn]] void endAs(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) {
        const int signal = WTERMSIG(waitStatus);
        std::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(signal);
        _exit(128 + signal);
    }
    _exit(WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 1);
}

[[noreturn]] void waitForProgram(int readEnd) {
    for (int signal : passedOn)
        std::signal(signal, passOn);
    unsigned char status = 0;
    for (;;) {
        const ssize_t got = ::read(readEnd, &status, 1);
        if (got == 1)
            _exit(status); // the program is over, though its process may not be yet
        if (got == 0)
            break; // the child has ended (or crashed) without a word
        if (errno != EINTR)
            break;
    }
    int waitStatus = 0;
    while (::waitpid(program, &waitStatus, 0) < 0)
        if (errno != EINTR)
            _exit(1);
    endAs(waitStatus);
}

} // namespace

void keepUntilProgramEnds() {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return; // the program runs in the user's process, as it did without a keeper
    const pid_t parent = ::getpid();
    program = ::fork();
    if (program < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    if (program > 0) {
        ::close(ends[1]);
        waitForProgram(ends[0]);
    }
    ::close(ends[0]);
    statusPipe = ends[1];
    // A parent killed outright takes the program with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        _exit(1);
}

void endProgram(int status) {
    if (host::driveWorkOutstanding()) {
        if (statusPipe >= 0) {
            const auto byte = static_cast<unsigned char>(status);
            [[maybe_unused]] const ssize_t sent = ::write(statusPipe, &byte, 1);
        }
        // Static objects stay: a thread still held may use them.
        _exit(status);
    }
    std::exit(status);
}

} // namespace qf::app
