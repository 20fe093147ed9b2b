/*
 * Checks TextReader and TextWriter on real files in a temporary folder. Reading splits lines at
 * CR, swallowing one following LF, and stops at Ctrl+Z; writing ends each line with CR LF and
 * keeps every other byte as given. Failures come out as I/O errors whose codes the tests match,
 * including at close, where buffered bytes are stored. Replacing::WhenStored writes into a hidden
 * temporary beside the file and puts it in place on a successful close, while links and folders
 * that refuse new files are written in place instead.
 */
#include "host/TextFile.h"

#include "host/IoError.h"
#include "support/FifoWriter.h"
#include "support/FileSizeLimit.h"
#include "support/IoErrors.h"
#include "support/TempDir.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace qf::host;
using qf::test::FileSizeLimit;
using qf::test::TempDirTest;

namespace {

class TextFileTest : public TempDirTest {};

// Sorted names of a folder, so tests can check that no temporary or extra file is left over.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(TextFileTest, ReadsLinesByCarriageReturnAndStopsAtCtrlZ) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines; // read one after the other, then the file is at its end
    };
    const std::string longRun(64 * 1024 - 1, 'x'); // its CR is the last byte of the first read
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"no line end", "abc", {"abc"}},
        {"CR LF", "abc\r\ndef\r\n", {"abc", "def"}},
        {"lone CR", "abc\rdef", {"abc", "def"}},
        {"lone LF belongs to the line", "a\nb\r\nc", {"a\nb", "c"}},
        {"LF LF after CR: only one is the line end", "a\r\n\nb", {"a", "\nb"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"Ctrl+Z ends the text", std::string("ab\x1a") + "cd\r\nef", {"ab"}},
        {"Ctrl+Z first", std::string("\x1a") + "abc", {}},
        {"NUL bytes stay", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        {"high bytes stay", "\xe9\xff\x81\r\n", {"\xe9\xff\x81"}},
        {"CR LF across two reads", longRun + "\r\ny", {longRun, "y"}},
    };
    // Each case rewrites f.txt and reads it with a fresh reader; past the expected lines atEnd
    // must hold and a further readLine must give an empty string.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("f.txt", c.bytes);
        TextReader reader(path("f.txt"));
        for (const std::string& line : c.lines) {
            EXPECT_FALSE(reader.atEnd());
            EXPECT_EQ(reader.readLine(), line);
        }
        EXPECT_TRUE(reader.atEnd());
        EXPECT_EQ(reader.readLine(), "");
        reader.close();
    }
}

TEST_F(TextFileTest, OpeningForReadingFailsWithTheCodeOfTheCause) {
    writeFile("folder/present.txt", "x");
    writeFile("plain.txt", "x");
    // open fails with ENOENT for both a missing file and a missing folder, so telling 2 from 3
    // cannot rest on that error alone; a file used as a folder gives ENOTDIR, also 3.
    const std::vector<std::pair<std::string, int>> cases = {
        {"folder/missing.txt", 2},   // "File not found"
        {"nofolder/missing.txt", 3}, // "Invalid filename"
        {"plain.txt/below", 3},
        {"folder", 5}, // a directory: "File access denied"
    };
    for (const auto& [relative, code] : cases)
        EXPECT_EQ(qf::test::ioErrorCode([&] { TextReader reader(path(relative)); }), code)
            << relative;
}

TEST_F(TextFileTest, UnreadableFileIsAccessDenied) {
    // chmod 0 does not stop a privileged process from reading, so the case is skipped where it
    // cannot fail.
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    writeFile("secret.txt", "x");
    ASSERT_EQ(::chmod(path("secret.txt").c_str(), 0), 0);
    EXPECT_EQ(qf::test::ioErrorCode([&] { TextReader reader(path("secret.txt")); }), 5);
}

TEST_F(TextFileTest, WritesBytesAsGivenEachLineEndedByCrLf) {
    writeFile("out.txt", std::string(100, 'o')); // an existing file is emptied first
    TextWriter writer(path("out.txt"));
    writer.writeLine("*.cs;*.vol");
    writer.writeLine("");
    writer.writeLine(std::string("a\0\n\xe9", 4));
    writer.close();
    // 10 bytes of masks plus CR LF, an empty line's CR LF, then the 4 raw bytes plus CR LF make
    // 20.
    EXPECT_EQ(readFile("out.txt"), std::string("*.cs;*.vol\r\n\r\na\0\n\xe9\r\n", 20));
}

// Five lines of 50,000 bytes, 250,010 bytes with their line ends, are checked whole after close.
TEST_F(TextFileTest, WritesMoreThanOneBufferCompletely) {
    const std::string line(50'000, 'l');
    TextWriter writer(path("big.txt"));
    for (int i = 0; i < 5; ++i)
        writer.writeLine(line);
    writer.close();
    std::string expected;
    for (int i = 0; i < 5; ++i)
        expected += line + "\r\n";
    EXPECT_EQ(readFile("big.txt"), expected);
}

TEST_F(TextFileTest, CreatingFailsWithTheCodeOfTheCause) {
    makeDir("folder/sub");
    const std::vector<std::pair<std::string, int>> cases = {
        {"nofolder/new.txt", 3}, // "Invalid filename": creation never says "File not found"
        {"folder/sub", 5},       // a directory of that name: "File access denied"
    };
    for (const auto& [relative, code] : cases)
        EXPECT_EQ(qf::test::ioErrorCode([&] { TextWriter writer(path(relative)); }), code)
            << relative;
    // A failed creation leaves no folder made on the way.
    EXPECT_FALSE(exists("nofolder"));
}

TEST_F(TextFileTest, ReadOnlyFileCannotBeCreatedOverNorReplaced) {
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    writeFile("locked.txt", "keep");
    ASSERT_EQ(::chmod(path("locked.txt").c_str(), 0444), 0);
    for (const Replacing how : {Replacing::Truncate, Replacing::WhenStored})
        EXPECT_EQ(qf::test::ioErrorCode([&] { TextWriter writer(path("locked.txt"), how); }), 5);
    EXPECT_EQ(readFile("locked.txt"), "keep");
    // Neither mode leaves a temporary behind when it is refused.
    EXPECT_EQ(filesIn(root()), (std::vector<std::string>{"locked.txt"}));
}

TEST_F(TextFileTest, ReplacingKeepsTheOldBytesUntilTheNewAreStored) {
    const std::string longLine(100, 'n');
    writeFile("masks.dat", "*.cs\r\n");
    ASSERT_EQ(::chmod(path("masks.dat").c_str(), 0640), 0);
    {
        const FileSizeLimit limit(16); // the new line does not fit
        TextWriter writer(path("masks.dat"), Replacing::WhenStored);
        writer.writeLine(longLine);
        // The line and its CR LF, 102 bytes, pass the 16-byte limit, so storing fails with EFBIG,
        // reported by close.
        EXPECT_EQ(qf::test::ioErrorCode([&] { writer.close(); }), EFBIG);
    }
    EXPECT_EQ(readFile("masks.dat"), "*.cs\r\n");
    EXPECT_EQ(filesIn(root()), (std::vector<std::string>{"masks.dat"}));
    {
        // Destroyed without close, the writer gives up: the old bytes stay and its temporary goes.
        TextWriter dropped(path("masks.dat"), Replacing::WhenStored);
        dropped.writeLine(longLine);
    }
    EXPECT_EQ(readFile("masks.dat"), "*.cs\r\n");
    EXPECT_EQ(filesIn(root()), (std::vector<std::string>{"masks.dat"}));

    TextWriter writer(path("masks.dat"), Replacing::WhenStored);
    writer.writeLine(longLine);
    EXPECT_EQ(readFile("masks.dat"), "*.cs\r\n") << "replaced before close";
    writer.close();
    EXPECT_EQ(readFile("masks.dat"), longLine + "\r\n");
    EXPECT_EQ(filesIn(root()), (std::vector<std::string>{"masks.dat"}));
    struct stat st {};
    ASSERT_EQ(::stat(path("masks.dat").c_str(), &st), 0);
    // The replacement keeps the old file's permission bits rather than those a new file would get.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A writer killed between making its temporary and renaming it leaves the temporary behind. The
// next replacement removes it, and only it: names of another shape, entries of that shape that
// are no files, and the temporary of a writer that still runs stay.
TEST_F(TextFileTest, ReplacingRemovesWhatAKilledWriterLeftAndNothingElse) {
    writeFile("masks.dat", "old\r\n");
    // The child makes a writer, writes more than a buffer so the temporary holds data, and dies by
    // SIGKILL, so no destructor or close runs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TextWriter killed(path("masks.dat"), Replacing::WhenStored);
        killed.writeLine(std::string(100'000, 'h')); // more than a buffer: some of it stored
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> left = filesIn(root());
    ASSERT_EQ(left.size(), 2u);
    // '.' sorts before 'm', so the temporary is the first of the two names.
    const std::string stale = left[0];
    ASSERT_EQ(stale.rfind(".masks.dat.", 0), 0u) << stale;

    // Each differs from a name of the temporary's shape, such as .masks.dat.Ab3dE9, in one way:
    // suffix length, a non-alphanumeric, an extension, no leading dot, a doubled dot, letter case,
    // another file's name, or being a folder.
    const std::vector<std::string> lookalikes = {
        ".masks.dat.Ab3dE",      ".masks.dat.Ab3dE9x", ".masks.dat.Ab-dE9",
        ".masks.dat.Ab3dE9.bak", "masks.dat.Ab3dE9",   ".masks.dat..Ab3dE",
        ".MASKS.dat.Ab3dE9",     ".other.dat.Ab3dE9",  ".masks.dat.Ab3dE9/"};
    for (const std::string& name : lookalikes)
        if (name.back() == '/')
            makeDir(name);
        else
            writeFile(name, "keep");
    // A link and a FIFO with names of that shape are not regular files and stay.
    ASSERT_EQ(::symlink("masks.dat", path(".masks.dat.Link12").c_str()), 0);
    ASSERT_EQ(::mkfifo(path(".masks.dat.Fifo12").c_str(), 0600), 0);
    // A writer that still runs holds its temporary locked; this test stands in for it.
    writeFile(".masks.dat.Live12", "running");
    const int live = ::open(path(".masks.dat.Live12").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    // The lock is let go only after close, so a writer that waited for it would hang here instead
    // of passing the entry by.
    TextWriter writer(path("masks.dat"), Replacing::WhenStored);
    writer.writeLine("new");
    writer.close();
    ::close(live);

    EXPECT_EQ(readFile("masks.dat"), "new\r\n");
    EXPECT_FALSE(exists(stale));
    for (const std::string& name : lookalikes)
        EXPECT_TRUE(exists(name.back() == '/' ? name.substr(0, name.size() - 1) : name)) << name;
    for (const char* name : {".masks.dat.Link12", ".masks.dat.Fifo12", ".masks.dat.Live12"})
        EXPECT_TRUE(exists(name)) << name;
    EXPECT_EQ(readFile(".masks.dat.Ab3dE9x"), "keep");
    EXPECT_EQ(readFile(".masks.dat.Live12"), "running");
    // The nine lookalikes, the link, the FIFO, the locked file and masks.dat make 13.
    EXPECT_EQ(filesIn(root()).size(), lookalikes.size() + 4);
}

TEST_F(TextFileTest, ReplacingWritesInPlaceWhereANewFileWouldChangeMore) {
    writeFile("real.dat", "old");
    ASSERT_EQ(::symlink("real.dat", path("link.dat").c_str()), 0);
    writeFile("twice.dat", "old");
    ASSERT_EQ(::link(path("twice.dat").c_str(), path("second.dat").c_str()), 0);
    // A new file renamed over link.dat would replace the link itself, and one renamed over
    // twice.dat would part it from second.dat; writing in place keeps both tied to the same data.
    for (const char* name : {"link.dat", "twice.dat"}) {
        TextWriter writer(path(name), Replacing::WhenStored);
        writer.writeLine(name);
        writer.close();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.dat")));
    EXPECT_EQ(readFile("real.dat"), "link.dat\r\n");
    EXPECT_EQ(readFile("second.dat"), "twice.dat\r\n");
    EXPECT_EQ(filesIn(root()),
              (std::vector<std::string>{"link.dat", "real.dat", "second.dat", "twice.dat"}));
}

TEST_F(TextFileTest, ReplacingInAFolderThatTakesNoNewFileStillWritesTheFile) {
    writeFile("Data/masks.dat", "old");
    // With the folder at 0555 no temporary can be made beside the file, yet the file itself stays
    // writable.
    ASSERT_EQ(::chmod(path("Data").c_str(), 0555), 0);
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    TextWriter writer(path("Data/masks.dat"), Replacing::WhenStored);
    writer.writeLine("new");
    writer.close();
    EXPECT_EQ(readFile("Data/masks.dat"), "new\r\n");
}

TEST_F(TextFileTest, FullDiskIsReportedWhenClosing) {
    // /dev/full opens but refuses every write with ENOSPC; the line waits in the buffer, so the
    // failure shows at close as code 101.
    TextWriter writer("/dev/full");
    writer.writeLine("never stored");
    qf::test::expectIoError([&] { writer.close(); }, 101, "Disk full");
}

TEST_F(TextFileTest, FifoWithoutReaderFailsInsteadOfHanging) {
    // Opening a FIFO for writing without blocking fails with ENXIO when nothing reads it; a
    // blocking open would wait instead.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    // ENXIO has no entry of its own in the code table.
    EXPECT_EQ(qf::test::ioErrorCode([&] { TextWriter writer(path("pipe")); }), ENXIO);
    // Nor is it read: with no writer it would seem empty, with one that writes nothing the read
    // would wait for ever. It is no file, so access is denied at once.
    EXPECT_EQ(qf::test::ioErrorCode([&] { TextReader reader(path("pipe")); }), 5);
}

TEST_F(TextFileTest, OnlyARegularFileIsRead) {
    // A FIFO with a writer holding it and a link to the endless /dev/zero are both not regular
    // files, so opening either is refused with 5.
    ASSERT_EQ(::mkfifo(path("held").c_str(), 0600), 0);
    const qf::test::FifoWriter writer(path("held"));
    ASSERT_TRUE(writer.holding());
    ASSERT_EQ(::symlink("/dev/zero", path("zeros").c_str()), 0);
    writeFile("text", "line\r\n");
    ASSERT_EQ(::symlink("text", path("link").c_str()), 0);
    for (const char* name : {"held", "zeros"})
        EXPECT_EQ(qf::test::ioErrorCode([&] { TextReader reader(path(name)); }), 5) << name;
    // A link to a file reads the file.
    TextReader reader(path("link"));
    EXPECT_EQ(reader.readLine(), "line");
}
