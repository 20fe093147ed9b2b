#include "host/DriveCalls.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace qf::host {

struct DriveCall::State {
    std::function<void()> work;
    std::function<void()> finished;
    bool done = false;
    bool abandoned = false;
    std::exception_ptr failure;
};

namespace {

// Every drive's queue shares one lock: the queues are short and the lock is held only to move a
// call in or out, never while work runs.
struct Queue {
    std::deque<std::shared_ptr<DriveCall::State>> calls;
    bool served = false; // a thread serves it
};

struct Drives {
    std::mutex lock;
    std::condition_variable changed; // a call ended or was queued
    std::map<std::string, Queue> queues;
    int outstanding = 0;
};

// How long a drive's thread waits for more work before it ends: a walk or a burst of clicks
// reuses it, an idle program holds none.
constexpr std::chrono::seconds idleLife{2};

// Never destroyed: a thread on a hung drive may still use it while the process ends.
Drives& drives() {
    static auto* all = new Drives;
    return *all;
}

// One thread per drive with work, so a hung drive holds exactly one.
void serve(std::string drive) {
    Drives& all = drives();
    std::unique_lock held(all.lock);
    auto& queue = all.queues[drive].calls;
    for (;;) {
        if (!all.changed.wait_for(held, idleLife, [&] { return !queue.empty(); })) {
            all.queues.erase(drive);
            return;
        }
        const std::shared_ptr<DriveCall::State> call = queue.front();
        std::function<void()> work = std::move(call->work);
        const bool wanted = !call->abandoned;
        held.unlock();
        std::exception_ptr failure;
        if (wanted) {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        // What the work owned goes now, on the drive's thread and outside the lock: a belonging
        // may hand its drive more work as it goes, such as closing a file there.
        work = nullptr;
        held.lock();
        call->failure = failure;
        call->done = true;
        queue.pop_front();
        --all.outstanding;
        const auto finished = std::move(call->finished);
        all.changed.notify_all();
        held.unlock();
        if (finished)
            finished();
        held.lock();
    }
}

} // namespace

DriveCall::DriveCall(std::shared_ptr<State> state) : state_(std::move(state)) {}

bool DriveCall::finished() const {
    std::lock_guard held(drives().lock);
    return state_->done;
}

bool DriveCall::waitFor(std::chrono::milliseconds time) const {
    std::unique_lock held(drives().lock);
    return drives().changed.wait_for(held, time, [this] { return state_->done; });
}

void DriveCall::abandon() {
    std::lock_guard held(drives().lock);
    state_->abandoned = true;
}

std::exception_ptr DriveCall::failure() const {
    std::lock_guard held(drives().lock);
    return state_->failure;
}

DriveCall startOnDrive(const std::string& drive, std::function<void()> work,
                       std::function<void()> finished) {
    auto state = std::make_shared<DriveCall::State>();
    state->work = std::move(work);
    state->finished = std::move(finished);
    Drives& all = drives();
    std::lock_guard held(all.lock);
    Queue& queue = all.queues[drive];
    queue.calls.push_back(state);
    ++all.outstanding;
    if (!queue.served) {
        try {
            std::thread(serve, drive).detach();
        } catch (...) {
            queue.calls.pop_back();
            --all.outstanding;
            throw;
        }
        queue.served = true;
    }
    all.changed.notify_all();
    return DriveCall(state);
}

bool driveWorkOutstanding() {
    std::lock_guard held(drives().lock);
    return drives().outstanding > 0;
}

} // namespace qf::host
