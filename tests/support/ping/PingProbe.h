#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

struct xcb_connection_t;

namespace qf::test {

// Asks an X window whether it still answers, as a window manager does before it calls a window
// not responding: _NET_WM_PING client messages sent to the window, whose toolkit echoes each to
// the root window from the window's own event loop. The probe has a connection and a thread of
// its own, so it keeps asking and keeps count while the window's thread, even the thread that
// made the probe, is stuck.
class PingProbe {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to the X server of $DISPLAY; raises std::runtime_error when it cannot.
    explicit PingProbe(std::uint32_t window);
    ~PingProbe();
    PingProbe(const PingProbe&) = delete;
    PingProbe& operator=(const PingProbe&) = delete;

    // Starts the probe's thread, which reads the answers: the first call.
    void start();

    // Sends one ping and waits for its answer: true once it has come back, false when it has
    // not within timeout (a sign of life, not a measure of speed). Called on the thread of the
    // application's event loop, it keeps that loop running meanwhile, so that a window of the
    // same process can answer; a handler that blocks inside it blocks the call too.
    bool answersNow(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Pings again and again, every interval, until stopPinging(), and keeps the record below,
    // which starts afresh here.
    void startPinging(std::chrono::milliseconds interval = std::chrono::milliseconds(10));
    void stopPinging();
    // The longest any ping since startPinging() waited for its answer, one still waiting
    // included, in milliseconds.
    double longestUnansweredMs() const;
    // Pings since startPinging() that have been answered, and that are still waiting.
    int answered() const;
    int waiting() const;

    // Runs action once, on the probe's thread, as soon as a ping has waited that long for its
    // answer: a test can free a window it holds, or a drive that holds the window.
    void whenUnansweredFor(std::chrono::milliseconds wait, std::function<void()> action);

private:
    struct Ping {
        Clock::time_point sent;
        bool continuous; // one of startPinging()'s, not answersNow()'s
        bool answered = false;
    };

    void run();
    // Sends a new ping and returns its serial, which the window echoes.
    std::uint32_t send(bool continuous);
    void readEvents();
    // Runs the action of whenUnansweredFor() if a ping has waited long enough.
    void checkOverdue();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_;
    std::uint32_t root_ = 0;
    std::uint32_t protocols_ = 0; // WM_PROTOCOLS
    std::uint32_t ping_ = 0;      // _NET_WM_PING
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::uint32_t lastSerial_ = 0;
    std::map<std::uint32_t, Ping> pings_;   // those not yet answered, and answersNow()'s until seen
    std::chrono::milliseconds interval_{0}; // of the continuous pinging; 0 while stopped
    Clock::time_point nextPing_;
    Clock::duration longest_{0};
    int answered_ = 0;
    std::chrono::milliseconds overdueAfter_{0};
    std::function<void()> overdueAction_;
};

} // namespace qf::test
