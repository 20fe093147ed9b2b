/*
 * Asks a window whether it answers _NET_WM_PING, over its own xcb connection, as a window manager
 * would. The constructor connects, finds the screen's root, interns the atoms and selects
 * structure events on the root, where toolkits send their answers. start() launches the thread
 * running run(), which sends periodic pings once startPinging has set an interval. That thread
 * also reads answers into the shared pings_ map and fires the overdue action. All shared state
 * sits under mutex_, and changed_ is notified on each answer. Nothing is read until start() has
 * run.
 */
#include "ping/PingProbe.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <xcb/xcb.h>

namespace qf::test {

namespace {

// Blocks on the round trip; gives atom 0 when the server returns no reply, and the reply is freed
// with free.
xcb_atom_t internAtom(xcb_connection_t* c, const std::string& name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{0};
}

// With no application object this is false, and answersNow takes the plain condition wait.
bool onEventLoopThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

PingProbe::PingProbe(std::uint32_t window) : window_(window) {
    int screen = 0;
    connection_ = xcb_connect(nullptr, &screen);
    // xcb_connect returns a connection object even on error, and that object must still be
    // disconnected.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        throw std::runtime_error("PingProbe: cannot connect to the X server of $DISPLAY");
    }
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the screen named by DISPLAY, stopping at the last one if there are fewer.
    for (; screen > 0 && roots.rem > 1; --screen)
        xcb_screen_next(&roots);
    root_ = roots.data->root;
    protocols_ = internAtom(connection_, "WM_PROTOCOLS");
    ping_ = internAtom(connection_, "_NET_WM_PING");
    // Toolkits send the answer to the root window for those who select structure or
    // substructure changes there; a window manager takes the redirect, which only one may.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

PingProbe::~PingProbe() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable())
        thread_.join();
    xcb_disconnect(connection_);
}

void PingProbe::start() {
    // Call at most once: assigning to a joinable std::thread terminates the program.
    thread_ = std::thread([this] { run(); });
}

// A one-off ping is only marked answered by readEvents, so it stays in pings_ until it is erased
// here, answered or timed out.
bool PingProbe::answersNow(std::chrono::milliseconds timeout) {
    const std::uint32_t serial = send(false);
    const auto deadline = Clock::now() + timeout;
    const auto seen = [&] { return pings_.at(serial).answered; };
    std::unique_lock lock(mutex_);
    // On the Qt thread the window answers only while events are processed, so processing
    // alternates with 1 ms waits until the answer or the deadline.
    if (onEventLoopThread()) {
        while (!seen() && Clock::now() < deadline) {
            lock.unlock();
            QCoreApplication::processEvents();
            lock.lock();
            changed_.wait_for(lock, std::chrono::milliseconds(1), seen);
        }
    } else {
        changed_.wait_until(lock, deadline, seen);
    }
    const bool answered = seen();
    pings_.erase(serial);
    return answered;
}

void PingProbe::startPinging(std::chrono::milliseconds interval) {
    std::lock_guard lock(mutex_);
    // Drops earlier continuous pings and their figures; nextPing_ set to now makes run() send on
    // its next turn.
    std::erase_if(pings_, [](const auto& ping) { return ping.second.continuous; });
    longest_ = {};
    answered_ = 0;
    interval_ = interval;
    nextPing_ = Clock::now();
}

void PingProbe::stopPinging() {
    std::lock_guard lock(mutex_);
    // Only sending stops; pings already out can still be answered and counted.
    interval_ = {};
}

// The larger of the slowest answer and the age of the oldest unanswered ping, e.g. 30 ms answered
// and one sent 120 ms ago unanswered gives 120.
double PingProbe::longestUnansweredMs() const {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    Clock::duration longest = longest_;
    for (const auto& [serial, ping] : pings_)
        if (ping.continuous)
            longest = std::max(longest, now - ping.sent);
    return std::chrono::duration<double, std::milli>(longest).count();
}

int PingProbe::answered() const {
    std::lock_guard lock(mutex_);
    return answered_;
}

int PingProbe::waiting() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(pings_.begin(), pings_.end(),
                                          [](const auto& ping) { return ping.second.continuous; }));
}

// A one-shot action that replaces any earlier one; checkOverdue clears it before calling it.
void PingProbe::whenUnansweredFor(std::chrono::milliseconds wait, std::function<void()> action) {
    std::lock_guard lock(mutex_);
    overdueAfter_ = wait;
    overdueAction_ = std::move(action);
}

std::uint32_t PingProbe::send(bool continuous) {
    std::uint32_t serial = 0;
    {
        std::lock_guard lock(mutex_);
        // Serials start at 1 and only rise, and they go where a window manager puts the time, so
        // an answer names its ping.
        serial = ++lastSerial_;
        pings_[serial] = Ping{Clock::now(), continuous};
    }
    // As a window manager sends it: to the window's owner alone, the serial where the time
    // would be.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window_;
    event.type = protocols_;
    event.data.data32[0] = ping_;
    event.data.data32[1] = serial;
    event.data.data32[2] = window_;
    xcb_send_event(connection_, 0, window_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
    return serial;
}

void PingProbe::run() {
    const int fd = xcb_get_file_descriptor(connection_);
    for (;;) {
        bool due = false;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            const auto now = Clock::now();
            if (interval_.count() > 0 && now >= nextPing_) {
                due = true;
                // The next ping is timed from now, not from the missed due time, so a late turn
                // sends one ping, not a burst.
                nextPing_ = now + interval_;
            }
        }
        // send() takes mutex_ itself, so it runs after the lock above is released.
        if (due)
            send(true);
        readEvents();
        checkOverdue();
        // Events that xcb read while sending wait in its queue, not on the socket: the short
        // timeout picks them up while answers are awaited.
        bool awaiting = false;
        {
            std::lock_guard lock(mutex_);
            awaiting = !pings_.empty() || interval_.count() > 0;
        }
        // Polls for 2 ms while answers are awaited, otherwise 50 ms, which also bounds how long
        // the destructor waits for stopping_ to be seen.
        pollfd readable{fd, POLLIN, 0};
        ::poll(&readable, 1, awaiting ? 2 : 50);
    }
}

void PingProbe::readEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        // The high bit, set on events delivered through SendEvent, is masked off, since answers
        // arrive that way.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // Only ping answers about this window count; data32[1] carries the serial.
        if (message->type != protocols_ || message->format != 32 ||
            message->data.data32[0] != ping_ || message->data.data32[2] != window_)
            continue;
        std::lock_guard lock(mutex_);
        const auto ping = pings_.find(message->data.data32[1]);
        // Unknown serials are ignored, such as a one-off erased after its timeout, or a continuous
        // ping dropped by startPinging.
        if (ping == pings_.end())
            continue;
        if (ping->second.continuous) {
            longest_ = std::max(longest_, Clock::now() - ping->second.sent);
            ++answered_;
            pings_.erase(ping);
        } else {
            ping->second.answered = true;
        }
        changed_.notify_all();
    }
}

// Any unanswered ping, one-off or continuous, at least overdueAfter_ old triggers the action once.
// The action runs outside the lock, so it may call the probe's own methods or another thread's,
// such as a drive's release.
void PingProbe::checkOverdue() {
    std::function<void()> action;
    {
        std::lock_guard lock(mutex_);
        if (!overdueAction_)
            return;
        const auto now = Clock::now();
        const bool overdue = std::any_of(pings_.begin(), pings_.end(), [&](const auto& ping) {
            return !ping.second.answered && now - ping.second.sent >= overdueAfter_;
        });
        if (!overdue)
            return;
        action = std::exchange(overdueAction_, nullptr);
    }
    action();
}

} // namespace qf::test
