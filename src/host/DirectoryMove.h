#pragma once

#include "host/FileDescriptor.h"

#include <atomic>
#include <string>

namespace qf::host {

// A move of the process's current directory made on a drive's thread for a caller that may give
// up waiting for it. A move given up before it took effect never takes effect, even when the
// drive answers long after: the current directory is then put back where it was just before,
// which is where the moves that did take effect left it.
class DirectoryMove {
public:
    // To path, as setCurrentDirectory takes it.
    explicit DirectoryMove(std::string path);
    // Back to the current directory of now, even when its path no longer leads to it.
    struct BackToHere {};
    explicit DirectoryMove(BackToHere);

    // On the drive's thread: makes the directory current. Raises IoError as setCurrentDirectory
    // does, leaving the current directory as it was.
    void run();
    // On the waiting thread: true when the move was given up in time; false when it had
    // already taken effect.
    bool giveUp();

    // The system's reason the move failed (an errno value), 0 while it has not. Meaningful once
    // run has ended; a caller that has to say why in the system's own words reads it.
    int failure() const { return failure_; }

private:
    std::string path_;
    FileDescriptor handle_; // the directory itself, for a move back
    enum State { Pending, Done, GivenUp };
    std::atomic<State> state_{Pending};
    std::atomic<int> failure_{0};

    [[noreturn]] void fail(int error);
};

} // namespace qf::host
