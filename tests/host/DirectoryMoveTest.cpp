// Moves of the current directory made for a caller that may give up waiting: each either takes
// effect or leaves the directory where it was, even when the drive answers after the caller
// has given up.
#include "host/DirectoryMove.h"

#include "host/Directory.h"
#include "host/IoError.h"
#include "support/FuseDrive.h"
#include "support/IoErrors.h"
#include "support/TempDir.h"

#include <chrono>
#include <optional>
#include <sys/stat.h>
#include <thread>

using namespace qf::host;
using qf::test::FuseDrive;
using qf::test::TempDirTest;

namespace {

class DirectoryMoveTest : public TempDirTest {};

// A move and its trial give the verdict chdir gives, and a refused move leaves the current
// directory where it was.
TEST_F(DirectoryMoveTest, AMoveAndItsTrialSayWhatChdirSays) {
    makeDir("open");
    makeDir("shut");
    writeFile("file.cs");
    ASSERT_TRUE(permissionsBite());
    ::chmod(path("shut").c_str(), 0600);
    setCurrentDirectory(root());
    for (const char* name : {"open", "shut", "file.cs", "missing", "missing/deeper"}) {
        const std::string target = path(name);
        const std::optional<int> byChdir = qf::test::ioErrorCode([&] {
            setCurrentDirectory(target);
            setCurrentDirectory(root());
        });
        EXPECT_EQ(qf::test::ioErrorCode([&] { checkEnterable(target); }), byChdir) << name;
        DirectoryMove move(target);
        EXPECT_EQ(qf::test::ioErrorCode([&] { move.run(); }), byChdir) << name;
        EXPECT_EQ(currentDirectory(), byChdir ? root() : target) << name;
        setCurrentDirectory(root());
    }
}

TEST_F(DirectoryMoveTest, AMoveGivenUpBeforeItRunsNeverTakesEffect) {
    makeDir("there");
    setCurrentDirectory(root());
    DirectoryMove move(path("there"));
    EXPECT_TRUE(move.giveUp());
    move.run();
    EXPECT_EQ(currentDirectory(), root());

    DirectoryMove done(path("there"));
    done.run();
    EXPECT_FALSE(done.giveUp()) << "a move that took effect cannot be given up";
    EXPECT_EQ(currentDirectory(), path("there"));
}

TEST_F(DirectoryMoveTest, BackToHereFindsAFolderWhosePathHasGone) {
    makeDir("old");
    setCurrentDirectory(path("old"));
    DirectoryMove back{DirectoryMove::BackToHere{}};
    ASSERT_EQ(::rename(path("old").c_str(), path("new").c_str()), 0);
    setCurrentDirectory(root());
    back.run();
    EXPECT_EQ(currentDirectory(), path("new"));
    setCurrentDirectory(root());
}

// The drive holds the move's permission question and the caller gives up; when the drive
// answers, the late move must not take the program with it.
TEST_F(DirectoryMoveTest, AMoveTheDriveAnswersAfterItWasGivenUpLeavesTheDirectoryAlone) {
    if (const std::string why = FuseDrive::skipReason(); !why.empty())
        GTEST_SKIP() << "no FUSE drive here: " << why;
    makeDir("remote/base");
    std::string afterwards;
    {
        FuseDrive drive(path("remote"));
        setCurrentDirectory(root());
        drive.hang({"access"});
        DirectoryMove move(drive.path() + "/base");
        std::thread driveThread([&] { move.run(); });
        while (!drive.holding("access"))
            std::this_thread::yield();
        EXPECT_TRUE(move.giveUp());
        drive.release();
        driveThread.join();
        afterwards = currentDirectory();
        setCurrentDirectory(root());
    }
    EXPECT_EQ(afterwards, root());
}

// A drive that hangs while a move waits for its answer holds that move's thread only: the
// program can still move about the other drives.
TEST_F(DirectoryMoveTest, AMoveAHungDriveHoldsDoesNotHoldMovesElsewhere) {
    if (const std::string why = FuseDrive::skipReason(); !why.empty())
        GTEST_SKIP() << "no FUSE drive here: " << why;
    makeDir("remote/base");
    makeDir("local");
    bool stillHeld = false;
    std::string afterwards;
    {
        FuseDrive drive(path("remote"));
        setCurrentDirectory(root());
        drive.hang({"access"});
        DirectoryMove hung(drive.path() + "/base");
        std::thread driveThread([&] { hung.run(); });
        while (!drive.holding("access"))
            std::this_thread::yield();
        ASSERT_TRUE(hung.giveUp());
        // Should the move elsewhere wait for the hung one, the drive lets go after a while and
        // the check below fails instead of the test hanging.
        std::thread watchdog([&] {
            for (int i = 0; i < 200 && drive.holding("access"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            drive.release();
        });
        DirectoryMove(path("local")).run();
        stillHeld = drive.holding("access");
        afterwards = currentDirectory();
        drive.release();
        watchdog.join();
        driveThread.join();
        EXPECT_EQ(currentDirectory(), path("local")) << "the given-up move never took effect";
        setCurrentDirectory(root());
    }
    EXPECT_TRUE(stillHeld) << "the move elsewhere waited for the hung drive";
    EXPECT_EQ(afterwards, path("local"));
}

} // namespace
