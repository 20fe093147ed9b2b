#include "settings/MaskFile.h"

#include "host/IoError.h"
#include "platform/window/ErrorBox.h"
#include "support/FifoWriter.h"
#include "support/IoErrors.h"
#include "support/SocketFile.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace qf::settings;
using qf::host::IoError;

namespace {

// Every case starts in the temporary directory, as the program starts in its own.
class MaskFileTest : public qf::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_EQ(::chdir(root().c_str()), 0);
    }
};

// The text the error box shows for what action raises, or "" when it raises nothing.
std::string errorText(const std::function<void()>& action) {
    const auto error = qf::test::ioErrorOf(action);
    return error ? qf::platform::errorBoxText(error->what()) : std::string();
}

} // namespace

TEST_F(MaskFileTest, StartupReadsLineOneOfAnExistingFile) {
    const std::string tenMegabytes(10 * 1024 * 1024, 'm');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"\r\n", ""},
        {"*.cs;*.txt\r\n", "*.cs;*.txt"},
        {"*.cs ; *.vol", "*.cs ; *.vol"},
        {"*.cs\n*.vol\n", "*.cs\n*.vol\n"}, // bare LF does not end the line
        {std::string("*.cs;\x1a") + "*.vol\r\n", "*.cs;"},
        {"*.cs\r\n*.vol\r\n", "*.cs"}, // a second line has no effect
        {std::string("*.c\0s\r\n", 7), std::string("*.c\0s", 5)},
        {tenMegabytes + "\r\n", tenMegabytes},
    };
    for (const auto& [bytes, masks] : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        writeFile("Data/QFOPT.dat", bytes);
        ASSERT_TRUE(maskFileExists());
        EXPECT_EQ(readMaskLine(), masks);
        const StartupMasks loaded = loadOrCreateMasks();
        EXPECT_EQ(loaded.masks, masks);
        EXPECT_FALSE(loaded.created);
        EXPECT_EQ(readFile("Data/QFOPT.dat"), bytes); // reading writes nothing
    }
}

TEST_F(MaskFileTest, StartupCreatesTheDefaultFileWhenMissing) {
    makeDir("Data");
    ASSERT_FALSE(maskFileExists());
    const StartupMasks loaded = loadOrCreateMasks();
    EXPECT_EQ(loaded.masks, "*.cs;*.vol");
    EXPECT_TRUE(loaded.created);
    EXPECT_EQ(readFile("Data/QFOpt.dat"), "*.cs;*.vol\r\n");
    EXPECT_EQ(readFile("Data/QFOpt.dat").size(), 12u);
    EXPECT_TRUE(maskFileExists());
    EXPECT_FALSE(loadOrCreateMasks().created); // the next start reads what the first wrote
}

// A line read again from a file left alone comes from memory; any change of the file, even one
// that keeps its size and its modification time, is read from the file.
TEST_F(MaskFileTest, ALineReadAgainFollowsEveryChangeOfTheFile) {
    writeFile("Data/QFOPT.dat", "*.cs\r\n");
    struct stat written {};
    ASSERT_EQ(::stat(path("Data/QFOPT.dat").c_str(), &written), 0);
    // Settled, so that the line read is kept.
    ::sleep(3);
    EXPECT_EQ(readMaskLine(), "*.cs");
    EXPECT_EQ(readMaskLine(), "*.cs");

    writeFile("Data/QFOPT.dat", "*.vo\r\n");
    const timespec times[2] = {written.st_atim, written.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("Data/QFOPT.dat").c_str(), times, 0), 0);
    EXPECT_EQ(readMaskLine(), "*.vo") << "same size and modification time, new contents";

    writeFile("Data/other.dat", "*.txt\r\n");
    ASSERT_EQ(::rename(path("Data/other.dat").c_str(), path("Data/QFOPT.dat").c_str()), 0);
    EXPECT_EQ(readMaskLine(), "*.txt") << "another file put in its place";

    ::chmod(path("Data/QFOPT.dat").c_str(), 0);
    if (permissionsBite()) {
        EXPECT_EQ(errorText([] { readMaskLine(); }), "File access denied.");
    }
}

TEST_F(MaskFileTest, WriterStoresTheTextAndCrLfOnly) {
    makeDir("Data");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "\r\n"},
        {"*.cs ; *.txt", "*.cs ; *.txt\r\n"},
        {"*.CS", "*.CS\r\n"}, // a shorter text leaves nothing of the longer one behind
    };
    writeMaskLine(std::string(100, 'x'));
    for (const auto& [masks, bytes] : cases) {
        writeMaskLine(masks);
        EXPECT_EQ(readFile("Data/QFOpt.dat"), bytes);
        EXPECT_EQ(readMaskLine(), masks);
    }
}

TEST_F(MaskFileTest, FolderAndFileAreFoundWhateverTheirCase) {
    writeFile("data/qfopt.DAT", "*.pas\r\n");
    EXPECT_EQ(maskFilePath(), "data/qfopt.DAT");
    EXPECT_TRUE(maskFileExists());
    EXPECT_EQ(loadOrCreateMasks().masks, "*.pas");
    writeMaskLine("*.cs");
    EXPECT_EQ(readFile("data/qfopt.DAT"), "*.cs\r\n"); // rewritten, not a second file beside it
    EXPECT_FALSE(exists("data/QFOpt.dat"));
}

TEST_F(MaskFileTest, NewFileGetsTheWritersNameInsideTheExistingFolder) {
    makeDir("DATA");
    writeMaskLine("*.cs");
    EXPECT_EQ(readFile("DATA/QFOpt.dat"), "*.cs\r\n");
    EXPECT_FALSE(exists("Data")); // the folder is never created
}

TEST_F(MaskFileTest, PathFollowsTheCurrentDirectory) {
    writeFile("one/Data/QFOPT.dat", "*.one\r\n");
    writeFile("two/Data/QFOPT.dat", "*.two\r\n");
    ASSERT_EQ(::chdir(path("two").c_str()), 0);
    EXPECT_EQ(readMaskLine(), "*.two");
    ASSERT_EQ(::chdir(path("one").c_str()), 0);
    EXPECT_EQ(readMaskLine(), "*.one");
}

namespace {

// One failure: how the start-up directory is prepared (names relative to it), what runs there,
// and the text the error box shows.
struct FailureCase {
    const char* situation;
    std::function<void(const std::function<std::string(const std::string&)>& at)> prepare;
    std::function<void()> action;
    std::string shown;
};

} // namespace

class MaskFileFailureTest : public MaskFileTest {
protected:
    // Each case runs in a start-up directory of its own.
    void run(const std::vector<FailureCase>& cases) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const FailureCase& c = cases[i];
            SCOPED_TRACE(c.situation);
            const std::string dir = "case" + std::to_string(i);
            makeDir(dir);
            c.prepare([&](const std::string& relative) { return dir + "/" + relative; });
            ASSERT_EQ(::chdir(path(dir).c_str()), 0);
            EXPECT_EQ(errorText(c.action), c.shown);
            EXPECT_FALSE(exists(dir + "/Data/QFOpt.dat"));
            ASSERT_EQ(::chdir(root().c_str()), 0);
        }
    }
};

TEST_F(MaskFileFailureTest, FailuresShowTheTextOfTheirCode) {
    const auto none = [](const auto&) {};
    run({
        {"no Data folder", none, [] { loadOrCreateMasks(); }, "Invalid filename."},
        {"no Data folder, writing", none, [] { writeMaskLine("*.cs"); }, "Invalid filename."},
        {"Data is a file", [this](const auto& at) { writeFile(at("Data"), "x"); },
         [] { loadOrCreateMasks(); }, "Invalid filename."},
        {"a directory named QFOPT.dat counts as missing",
         [this](const auto& at) { makeDir(at("Data/QFOPT.dat")); },
         [] {
             EXPECT_FALSE(maskFileExists());
             loadOrCreateMasks();
         },
         "File access denied."},
    });
    EXPECT_FALSE(exists("case0/Data"));
}

TEST_F(MaskFileFailureTest, PermissionsDenyAccess) {
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    run({
        {"unreadable file",
         [this](const auto& at) {
             writeFile(at("Data/QFOPT.dat"), "*.cs\r\n");
             ASSERT_EQ(::chmod(path(at("Data/QFOPT.dat")).c_str(), 0200), 0);
         },
         [] { loadOrCreateMasks(); }, "File access denied."},
        {"read-only file is read but not written",
         [this](const auto& at) {
             writeFile(at("Data/QFOPT.dat"), "*.cs\r\n");
             ASSERT_EQ(::chmod(path(at("Data/QFOPT.dat")).c_str(), 0444), 0);
         },
         [] {
             EXPECT_EQ(loadOrCreateMasks().masks, "*.cs");
             writeMaskLine("*.vol");
         },
         "File access denied."},
    });
}

namespace {

// What the settings path may be besides a file, made by arrange at the settings path; a FIFO's
// writer is handed to the test to hold.
struct NotAFile {
    const char* name;
    std::function<void(const std::string& at, std::unique_ptr<qf::test::FifoWriter>& writer)>
        arrange;
};

void PrintTo(const NotAFile& kind, std::ostream* os) {
    *os << kind.name;
}

class SettingsThatAreNotFiles : public MaskFileTest,
                                public ::testing::WithParamInterface<NotAFile> {
protected:
    void TearDown() override {
        writer_.reset();
        MaskFileTest::TearDown();
    }
    std::unique_ptr<qf::test::FifoWriter> writer_;
};

std::string kindOf(const std::string& at) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0)
        return "missing";
    if (S_ISLNK(st.st_mode))
        return "link";
    return S_ISFIFO(st.st_mode) ? "fifo" : S_ISSOCK(st.st_mode) ? "socket" : "other";
}

// Neither read, nor waited on, nor written: each step says "File access denied." at once, and
// the thing stays as it was, with nothing beside it.
TEST_P(SettingsThatAreNotFiles, AreRefusedAtOnceAndLeftAlone) {
    makeDir("Data");
    const std::string at = path("Data/QFOPT.dat");
    GetParam().arrange(at, writer_);
    ASSERT_FALSE(HasFatalFailure());
    const std::string kind = kindOf(at);
    EXPECT_TRUE(maskFileExists());
    EXPECT_EQ(errorText([] { readMaskLine(); }), "File access denied.");
    EXPECT_EQ(errorText([] { loadOrCreateMasks(); }), "File access denied.");
    EXPECT_EQ(errorText([] { writeMaskLine("*.cs"); }), "File access denied.");
    EXPECT_EQ(kindOf(at), kind);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("Data")),
                            std::filesystem::directory_iterator()),
              1);
}

void makeFifo(const std::string& at) {
    ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsThatAreNotFiles,
    ::testing::Values(NotAFile{"FifoWithoutWriter",
                               [](const std::string& at, auto&) { makeFifo(at); }},
                      NotAFile{"FifoHeldOpenByAWriterThatWritesNothing",
                               [](const std::string& at, auto& writer) {
                                   makeFifo(at);
                                   writer = std::make_unique<qf::test::FifoWriter>(at);
                                   ASSERT_TRUE(writer->holding());
                               }},
                      NotAFile{"LinkToAnEndlessCharacterDevice",
                               [](const std::string& at, auto&) {
                                   ASSERT_EQ(::symlink("/dev/zero", at.c_str()), 0);
                               }},
                      NotAFile{"Socket", [](const std::string& at,
                                            auto&) { ASSERT_TRUE(qf::test::makeSocketFile(at)); }}),
    [](const auto& kind) { return std::string(kind.param.name); });

} // namespace

// The start asks several times whether the start-up directory holds "Data"; an answer kept from
// before must not hide a folder made since, even in a directory that had long been unchanged.
TEST_F(MaskFileTest, SettingsFolderMadeAfterALookUpIsFound) {
    makeDir("game");
    const std::string game = path("game");
    const timespec longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, game.c_str(), longAgo, 0), 0);
    EXPECT_FALSE(hasSettingsFolder(game));
    EXPECT_FALSE(hasSettingsFolder(game));
    makeDir("game/dATA");
    EXPECT_TRUE(hasSettingsFolder(game));
    ASSERT_EQ(::chdir(game.c_str()), 0);
    EXPECT_EQ(maskFilePath(), "dATA/QFOpt.dat");
    std::filesystem::remove(path("game/dATA"));
    EXPECT_FALSE(hasSettingsFolder(game));
}
