#include "platform/window/DriveWait.h"

#include "host/IoError.h"
#include "support/Gate.h"
#include "support/QtChecks.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace qf::platform {
namespace {

using qf::test::Gate;

class DriveWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        field_.show();
        field_.activateWindow();
        QTRY_VERIFY(field_.isActiveWindow());
        reports_ << "before";
        setWaitStatus({[this] { return reports_.back(); },
                       [this](const QString& text) { reports_ << text; }});
    }
    void TearDown() override {
        setWaitStatus({});
        // Held work must not outlive the test that made it.
        for (auto& gate : gates_)
            gate->open();
    }
    std::shared_ptr<Gate> gate() { return gates_.emplace_back(std::make_shared<Gate>()); }
    // Runs step from the wait's own loop, as an event that comes while the handler waits.
    static void whileWaiting(std::function<void()> step) {
        QTimer::singleShot(20, QCoreApplication::instance(), std::move(step));
    }

    QLineEdit field_;
    QStringList reports_;
    std::vector<std::shared_ptr<Gate>> gates_;
};

TEST_F(DriveWaitTest, WorkThatEndsAtOnceReturnsItsResultWithoutRunningTheLoop) {
    bool loopRan = false;
    // Gone with the test, so that a later test's loop cannot run it.
    QObject context;
    QTimer::singleShot(0, &context, [&] { loopRan = true; });
    EXPECT_EQ(waitForDrive("/", [] { return std::string("names"); }), "names");
    EXPECT_FALSE(loopRan);
    EXPECT_FALSE(waitingForDrive());
    EXPECT_EQ(reports_, QStringList{"before"});
}

TEST_F(DriveWaitTest, FailuresOfTheWorkReachTheCaller) {
    try {
        waitForDrive("/", []() -> int { host::throwIoError(ENOTCONN, "/mnt/share"); });
        FAIL() << "no failure";
    } catch (const host::IoError& error) {
        EXPECT_EQ(error.code(), ENOTCONN);
    }
}

// The window goes on painting and taking events while the drive is slow; the keys typed meanwhile
// reach the field only once the handler has ended, and in their order.
TEST_F(DriveWaitTest, KeysTypedWhileWaitingAreHandledAfterTheHandlerInOrder) {
    auto slow = gate();
    bool timerRan = false;
    QString textWhileWaiting = "unset";
    whileWaiting([&] {
        QTest::keyClick(field_.windowHandle(), Qt::Key_A);
        QTest::keyClick(field_.windowHandle(), Qt::Key_B);
        QTimer::singleShot(0, [&] {
            timerRan = true;
            textWhileWaiting = field_.text();
            slow->open();
        });
    });
    const int result = waitForDrive("/", [slow] {
        slow->pass();
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(textWhileWaiting, "");
    field_.insert("c"); // the rest of the handler comes before the held keys
    QTRY_COMPARE(field_.text(), QString("cab"));
}

TEST_F(DriveWaitTest, EscGivesUpTheWaitAndTheStatusSaysSo) {
    auto hung = gate();
    auto ran = std::make_shared<std::atomic<bool>>(false);
    whileWaiting([&] {
        QTest::keyClick(field_.windowHandle(), Qt::Key_A);
        QTest::keyClick(field_.windowHandle(), Qt::Key_Escape);
    });
    EXPECT_THROW(waitForDrive("/mnt/share/base",
                              [hung, ran] {
                                  hung->pass();
                                  *ran = true;
                              }),
                 WaitCancelled);
    EXPECT_FALSE(waitingForDrive());
    EXPECT_EQ(reports_.back(), "Cancelled waiting for /mnt/share/base");
    // The key before Esc still counts; Esc itself reaches nothing.
    QTRY_COMPARE(field_.text(), QString("a"));
    // The abandoned work finishes on its thread once the drive answers, and nothing waits for it.
    hung->open();
    QTRY_VERIFY(ran->load());
}

TEST_F(DriveWaitTest, TheStatusNamesWhatIsWaitedForAfterAWhileAndIsGivenBackAfter) {
    auto slow = gate();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (reports_.size() > 1)
            slow->open();
    });
    poll.start(10);
    waitForDrive("/mnt/share", [slow] { slow->pass(); });
    EXPECT_EQ(reports_,
              (QStringList{"before", "Waiting for /mnt/share - press Esc to cancel", "before"}));
}

// A drive that hangs holds one thread. The rest of the command that gave it up goes on without
// it at once; the user's next command waits behind the hung call again, and can give it up too.
TEST_F(DriveWaitTest, AHungDriveGivenUpIsNotWaitedForAgainUntilTheNextCommand) {
    auto hung = gate();
    whileWaiting([&] { QTest::keyClick(field_.windowHandle(), Qt::Key_Escape); });
    EXPECT_THROW(waitForDrive("/", [hung] { hung->pass(); }), WaitCancelled);

    auto laterRan = std::make_shared<std::atomic<bool>>(false);
    bool looped = false;
    QTimer::singleShot(0, [&] { looped = true; });
    EXPECT_THROW(waitForDrive("/", [laterRan] { *laterRan = true; }), WaitCancelled);
    EXPECT_FALSE(looped) << "the rest of the command waited for the drive given up";
    EXPECT_EQ(reports_.back(), "Cancelled waiting for /");

    // The next command: a key the user types.
    QTest::keyClick(field_.windowHandle(), Qt::Key_X);
    auto secondRan = std::make_shared<std::atomic<bool>>(false);
    whileWaiting([&] { QTest::keyClick(field_.windowHandle(), Qt::Key_Escape); });
    EXPECT_THROW(waitForDrive("/", [secondRan] { *secondRan = true; }), WaitCancelled);
    EXPECT_TRUE(looped) << "the next command did not wait";

    hung->open();
    QTest::keyClick(field_.windowHandle(), Qt::Key_X);
    EXPECT_EQ(waitForDrive("/", [] { return 1; }), 1);
    EXPECT_FALSE(laterRan->load()) << "work given up before it started never runs";
    EXPECT_FALSE(secondRan->load()) << "work given up before it started never runs";
}

// File > Exit or the close button while a drive hangs: the application's loop ends, and the
// handler that waited ends with it instead of waiting on.
TEST_F(DriveWaitTest, TheProgramsEndCutsAWaitShort) {
    auto hung = gate();
    bool cancelled = false;
    QTimer::singleShot(0, [&] {
        whileWaiting([] { QCoreApplication::quit(); });
        try {
            waitForDrive("/", [hung] { hung->pass(); });
        } catch (const WaitCancelled&) {
            cancelled = true;
        }
    });
    QCoreApplication::exec();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(reports_.back(), "before");
}

} // namespace
} // namespace qf::platform
