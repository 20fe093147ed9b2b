#include "preview/PreviewFile.h"

#include "preview/LoadText.h"
#include "preview/PreviewText.h"
#include "support/AppendingWriter.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using qf::preview::FilePiece;
using qf::preview::PreviewFile;
using qf::preview::PreviewText;
using qf::preview::test::loadText;

namespace {

class PreviewFileTest : public qf::test::TempDirTest {};

// Script lines, some with LF breaks that the load widens, over several pieces.
std::string script(std::size_t bytes, const std::string& word = "held") {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "line " + std::to_string(i) + " // " + word + (i % 3 ? "\r\n" : "\n");
    return text;
}

// Writes bytes to the file at path as another program would, opened with flags.
void writeAs(const std::string& path, const std::string& bytes, int flags) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | flags, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

struct Change {
    const char* name;
    // Changes the file at path, which held held.
    std::function<void(const std::string& path, const std::string& held)> make;
    // Whether the load still shows what the file held when it was opened; otherwise it fails.
    bool showsWhatWasOpened;
};

void PrintTo(const Change& c, std::ostream* out) {
    *out << c.name;
}

class FileChangedWhileRead : public PreviewFileTest,
                             public ::testing::WithParamInterface<Change> {};

} // namespace

// Another program changes the file after its first piece was read. The text is what the file
// held when it was opened, or the load fails with the message of a file that cannot be opened:
// never a mixture of old and new bytes.
TEST_P(FileChangedWhileRead, ShowsWhatWasOpenedOrFails) {
    const std::string held = script(1 << 20);
    writeFile("f.cs", held);
    PreviewFile file(path("f.cs"));
    FilePiece piece;
    file.readPiece(piece, 64 * 1024);
    std::string read(piece.view());
    ASSERT_FALSE(piece.last);
    GetParam().make(path("f.cs"), held);
    try {
        do {
            file.readPiece(piece, 64 * 1024);
            read += piece.view();
        } while (!piece.last);
        EXPECT_TRUE(GetParam().showsWhatWasOpened) << "the load ended";
        EXPECT_TRUE(read == held);
    } catch (const std::runtime_error& e) {
        EXPECT_FALSE(GetParam().showsWhatWasOpened) << e.what();
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path("f.cs"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileChangedWhileRead,
    ::testing::Values(Change{"Appended",
                             [](const std::string& path, const std::string&) {
                                 writeAs(path, "appended // later\n", O_APPEND);
                             },
                             true},
                      Change{"TouchedOnly",
                             [](const std::string& path, const std::string&) {
                                 ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
                             },
                             true},
                      Change{"ReplacedByAnotherFile",
                             [](const std::string& path, const std::string& held) {
                                 writeAs(path + ".new", script(held.size(), "new"), O_TRUNC);
                                 ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
                             },
                             true},
                      Change{"CutShort",
                             [](const std::string& path, const std::string& held) {
                                 ASSERT_EQ(
                                     ::truncate(path.c_str(), static_cast<off_t>(held.size() / 2)),
                                     0);
                             },
                             false},
                      Change{"EmptiedAndRefilled",
                             [](const std::string& path, const std::string& held) {
                                 writeAs(path, script(held.size(), "new"), O_TRUNC);
                             },
                             false},
                      Change{"RewrittenLonger",
                             [](const std::string& path, const std::string& held) {
                                 writeAs(path, script(held.size() * 2, "new"), O_TRUNC);
                             },
                             false},
                      Change{"RewrittenInPlace",
                             [](const std::string& path, const std::string& held) {
                                 writeAs(path, std::string(held.size(), 'x'), 0);
                             },
                             false}),
    [](const auto& row) { return row.param.name; });

// A file another program keeps extending, like a log being written: the load takes what the file
// held when it was opened and ends, however long the writer goes on.
TEST_F(PreviewFileTest, AFileThatKeepsGrowingIsReadAsItWasWhenOpened) {
    // Big enough that the writer is appending while the file is still being read.
    const std::string held = script(32 << 20);
    writeFile("log.cs", held);
    qf::test::AppendingWriter writer(path("log.cs"));

    const PreviewText text = loadText(path("log.cs"));
    writer.waitUntilLongerThan(held.size());
    EXPECT_TRUE(text.text() == PreviewText::fromBytes(held).text());
}

// Files under /proc tell no size and are read to their end; one that has no end in practice is
// read up to a bound, rather than until memory runs out.
TEST_F(PreviewFileTest, FilesThatTellNoSize) {
    const PreviewText status = loadText("/proc/self/status");
    EXPECT_NE(status.text().find("Name:"), std::string_view::npos);
    EXPECT_EQ(status.text().substr(status.size() - 2), "\r\n");

    // Eight bytes for each page of the address space: hundreds of gigabytes.
    PreviewFile pagemap("/proc/self/pagemap");
    FilePiece piece;
    do
        pagemap.readPiece(piece, 1 << 20);
    while (!piece.last);
    EXPECT_EQ(pagemap.expectedSize(), 0u);
    EXPECT_EQ(pagemap.bytesRead(), std::size_t{16} << 20);
}

// Files under /sys tell a page's size and hold less: they end early without being taken for a
// file that was cut short.
TEST_F(PreviewFileTest, FileThatHoldsLessThanItsSize) {
    const std::string file = "/sys/kernel/mm/transparent_hugepage/enabled";
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || st.st_size != 4096)
        GTEST_SKIP() << file << " is not here";
    const PreviewText text = loadText(file);
    EXPECT_GT(text.size(), 0u);
    EXPECT_LT(text.size(), 4096u);
}
