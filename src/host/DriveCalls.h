#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace qf::host {

// One piece of work handed to the thread that serves its drive. The caller keeps it to learn
// when the work has ended, or gives up on it.
class DriveCall {
public:
    // True once the work has ended, well or with an exception. Any thread may ask.
    bool finished() const;
    // Blocks the asking thread until the work has ended or the time is up; true when it ended.
    bool waitFor(std::chrono::milliseconds time) const;
    // The caller no longer wants the work: if it has not started it never will; if it runs, its
    // thread finishes it and drops it. The drive's later work waits behind it either way.
    void abandon();
    // The exception the work ended in, if any; only meaningful once finished.
    std::exception_ptr failure() const;

    struct State;
    explicit DriveCall(std::shared_ptr<State> state);

private:
    std::shared_ptr<State> state_;
};

// Starts work on the thread of the drive named by drive (any string naming it: calls with the
// same name run one after the other, in the order started; different drives run side by side).
// The work may outlive its caller, which may abandon it, so it must own everything it touches.
// finished runs on the drive's thread once the work has ended (or been dropped unstarted), to
// wake whoever waits for it; it must not block.
DriveCall startOnDrive(const std::string& drive, std::function<void()> work,
                       std::function<void()> finished);

// Whether any drive still has work running or queued, abandoned work included: a thread held by
// a hung drive keeps the process from ending.
bool driveWorkOutstanding();

} // namespace qf::host
