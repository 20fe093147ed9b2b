// The probe that tells whether a window still answers its window manager, tried on a plain
// window of the toolkit's under a real window manager: it answers while its thread is free, and
// not while that thread is busy or waits on a drive, until it is free again.
#include "ping/PingProbe.h"

#include "host/Directory.h"
#include "support/FuseDrive.h"
#include "x11/X11Window.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using qf::test::FuseDrive;
using qf::test::PingProbe;

TEST(PingProbe, AWindowAnswersOnlyWhileItsThreadIsFree) {
    ASSERT_TRUE(qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        << "this test pings a real X window: run it on the xcb platform";
    QWidget window;
    window.resize(240, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PingProbe probe(qf::test::x11Id(&window));
    probe.start();
    EXPECT_TRUE(probe.answersNow());

    // The window's thread is held in a handler until the probe has seen a ping wait a while;
    // should the window answer all the same, enough answers end the hold as well.
    std::atomic<bool> seenWaiting = false;
    std::atomic<bool> held = false;
    int answeredWhileHeld = -1;
    QTimer::singleShot(0, &window, [&] {
        probe.whenUnansweredFor(300ms, [&] { seenWaiting = true; });
        probe.startPinging();
        while (!seenWaiting && probe.answered() < 50)
            std::this_thread::sleep_for(1ms);
        answeredWhileHeld = probe.answered();
        held = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }));
    EXPECT_TRUE(seenWaiting);
    EXPECT_EQ(answeredWhileHeld, 0);

    // Free again, it answers the pings it missed, and new ones.
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.waiting() == 0; })) << probe.waiting();
    probe.stopPinging();
    EXPECT_GT(probe.answered(), 0);
    EXPECT_TRUE(probe.answersNow());
}

// The way a test shows a window waits on a drive, and gets it back: the window's thread lists a
// folder whose listing the drive holds, and stays in the kernel until the probe, on its own
// thread, has seen a ping wait and lets the drive go.
TEST(PingProbe, AWindowWaitingOnAHeldDriveAnswersOnceTheDriveLetsGo) {
    ASSERT_TRUE(qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        << "this test pings a real X window: run it on the xcb platform";
    if (const std::string why = FuseDrive::skipReason(); !why.empty())
        GTEST_SKIP() << "no FUSE drive here: " << why;
    QTemporaryDir source;
    std::ofstream(source.filePath("a.cs").toStdString()) << "script";
    QWidget window;
    window.resize(240, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    FuseDrive drive(source.path().toStdString());
    PingProbe probe(qf::test::x11Id(&window));
    probe.start();
    ASSERT_TRUE(probe.answersNow());

    drive.hang({"readdir"});
    std::atomic<bool> letGo = false;
    probe.whenUnansweredFor(300ms, [&] {
        letGo = true;
        drive.release();
    });
    std::vector<qf::host::DirEntry> listing;
    bool listed = false;
    int answeredWhileWaiting = -1;
    QTimer::singleShot(0, &window, [&] {
        probe.startPinging();
        listing = qf::host::listDirectory(drive.path());
        answeredWhileWaiting = probe.answered();
        listed = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed; }));
    EXPECT_TRUE(letGo) << "the listing went past the held drive";
    EXPECT_EQ(answeredWhileWaiting, 0);
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing.front().name, "a.cs");
    EXPECT_TRUE(probe.answersNow());
}
