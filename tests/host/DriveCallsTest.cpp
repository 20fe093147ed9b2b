// What a drive call's work owns goes on the drive's thread once the work has ended or been
// dropped unstarted, and a belonging may hand its drive more work as it goes (a preview's file
// is closed that way): that work must run, not wait forever for the thread that hands it on.
#include "host/DriveCalls.h"

#include "support/Gate.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace qf::host {
namespace {

using namespace std::chrono_literals;

// Long enough for any step on a loaded machine; a thread that never gets there fails instead.
constexpr auto kLiveness = 30s;

using qf::test::Gate;

// Hands its drive one more piece of work as it goes.
class HandsOnWhenGone {
public:
    HandsOnWhenGone(std::string drive, std::shared_ptr<std::promise<void>> done)
        : drive_(std::move(drive)), done_(std::move(done)) {}
    ~HandsOnWhenGone() {
        startOnDrive(drive_, [done = done_] { done->set_value(); }, {});
    }
    HandsOnWhenGone(const HandsOnWhenGone&) = delete;
    HandsOnWhenGone& operator=(const HandsOnWhenGone&) = delete;

private:
    std::string drive_;
    std::shared_ptr<std::promise<void>> done_;
};

TEST(DriveCallsTest, WhatTheWorkOwnedMayHandItsDriveMoreWorkAsItGoes) {
    for (const bool abandoned : {false, true}) {
        SCOPED_TRACE(abandoned ? "work given up before it started" : "work that ran");
        const std::string drive = abandoned ? "drive-given-up" : "drive-ran";
        auto gate = std::make_shared<Gate>();
        const DriveCall ahead = startOnDrive(drive, [gate] { gate->pass(); }, {});
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> handedOn = done->get_future();
        DriveCall call = startOnDrive(
            drive, [belonging = std::make_shared<HandsOnWhenGone>(drive, done)] {}, {});
        done.reset();
        if (abandoned)
            call.abandon();
        gate->open();
        // Asked first, and without the calls' lock: a thread stuck handing on would hold it.
        ASSERT_EQ(handedOn.wait_for(kLiveness), std::future_status::ready)
            << "the work handed on as the belonging went never ran";
        EXPECT_TRUE(call.waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kLiveness)));
    }
}

} // namespace
} // namespace qf::host
