/*
 * Tests PreviewText, which turns every CR LF, lone LF and lone CR into CR LF and indexes line
 * starts, and LineStarts, the index behind it. Break cases are checked whole and cut into pieces,
 * then come lookups, starts past 32-bit offsets, loaded files against fromBytes, and paths that
 * cannot be opened.
 */
#include "preview/PreviewText.h"

#include "host/IoError.h"
#include "preview/LineStarts.h"
#include "preview/LoadText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using qf::preview::PreviewText;
using qf::preview::test::loadText;

namespace {

// Lists the start of each line in order; an empty text gives {0}, as the Empty case expects.
std::vector<std::size_t> lineStarts(const PreviewText& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.lineCount(); ++i)
        starts.push_back(text.lineStart(i));
    return starts;
}

// raw is the file's bytes and loaded the text after widening; starts include the offset just past
// a final break.
struct BreakCase {
    const char* name;
    std::string raw;
    std::string loaded;
    std::vector<std::size_t> starts;
};

void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.name;
}

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

} // namespace

TEST_P(LineBreaks, BecomeCrLf) {
    const PreviewText text = PreviewText::fromBytes(GetParam().raw);
    EXPECT_EQ(text.text(), GetParam().loaded);
    EXPECT_EQ(lineStarts(text), GetParam().starts);
}

// A file arrives in pieces that can end anywhere, between the CR and the LF of a pair too: the
// text is the same however it was cut.
TEST_P(LineBreaks, SameWhateverPiecesTheBytesCameIn) {
    const std::string& raw = GetParam().raw;
    // Piece size 1 splits each CR LF pair across two appends; the Empty case runs no loop at all.
    for (std::size_t piece = 1; piece <= raw.size(); ++piece) {
        SCOPED_TRACE(piece);
        PreviewText text;
        for (std::size_t at = 0; at < raw.size(); at += piece)
            text.append(std::string_view(raw).substr(at, piece));
        text.finish();
        EXPECT_EQ(text.text(), GetParam().loaded);
        EXPECT_EQ(lineStarts(text), GetParam().starts);
        EXPECT_EQ(text.longestLineLength(), PreviewText::fromBytes(raw).longestLineLength());
    }
}

// In LongLinesBetweenLoneBreaks each lone break gains a byte: the x run and its break end at 22,
// the y line at 41, the blank line at 43, and the two trailing CRs give 78 and 80.
INSTANTIATE_TEST_SUITE_P(
    Files, LineBreaks,
    ::testing::Values(BreakCase{"Empty", "", "", {0}}, BreakCase{"NoBreak", "abc", "abc", {0}},
                      BreakCase{"CrLf", "a\r\nb\r\n", "a\r\nb\r\n", {0, 3, 6}},
                      BreakCase{"Lf", "a\nb\n", "a\r\nb\r\n", {0, 3, 6}},
                      BreakCase{"Cr", "a\rb\r", "a\r\nb\r\n", {0, 3, 6}},
                      BreakCase{"Mixed", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd", {0, 3, 6, 9}},
                      BreakCase{"LfCrIsTwoBreaks", "a\n\rb", "a\r\n\r\nb", {0, 3, 5}},
                      BreakCase{"CrCrLf", "\r\r\n", "\r\n\r\n", {0, 2, 4}},
                      BreakCase{"CrOnlyAtTheEnd", "abc\r", "abc\r\n", {0, 5}},
                      BreakCase{"LongLinesBetweenLoneBreaks",
                                std::string(20, 'x') + "\r" + std::string(17, 'y') + "\n\r\n" +
                                    std::string(33, 'z') + "\r\r",
                                std::string(20, 'x') + "\r\n" + std::string(17, 'y') + "\r\n\r\n" +
                                    std::string(33, 'z') + "\r\n\r\n",
                                {0, 22, 41, 43, 78, 80}},
                      BreakCase{"OnlyLfs", "\n\n", "\r\n\r\n", {0, 2, 4}},
                      BreakCase{"NulAndUndefinedKeepPlace",
                                std::string("a\0\x81\nb", 5),
                                std::string("a\0\x81\r\nb", 6),
                                {0, 5}}),
    [](const auto& row) { return row.param.name; });

TEST(PreviewText, LinesAndPositions) {
    const PreviewText text = PreviewText::fromBytes("ab\ncde\n\nf");
    ASSERT_EQ(text.text(), "ab\r\ncde\r\n\r\nf");
    EXPECT_EQ(text.line(0), "ab");
    EXPECT_EQ(text.line(1), "cde");
    EXPECT_EQ(text.line(2), "");
    EXPECT_EQ(text.line(3), "f");
    EXPECT_EQ(text.lineEnd(1), 7u);
    // The CR and the LF of a break belong to the line they end.
    EXPECT_EQ(text.lineOf(2), 0u);
    EXPECT_EQ(text.lineOf(3), 0u);
    EXPECT_EQ(text.lineOf(4), 1u);
    EXPECT_EQ(text.lineOf(12), 3u);
    EXPECT_EQ(text.longestLineLength(), 3u);
}

class PreviewTextFile : public qf::test::TempDirTest {};

// Past 4 GiB a start no longer fits the four bytes kept per line; the index must still give
// every start and find every position's line.
TEST(LineStarts, StartsPastFourGibibytes) {
    constexpr std::size_t kGib4 = std::size_t{1} << 32;
    const std::vector<std::size_t> starts = {
        0, 10, kGib4 - 1, kGib4, kGib4 + 5, 3 * kGib4 + 7, 3 * kGib4 + 8};
    qf::preview::LineStarts index;
    for (std::size_t i = 1; i < starts.size(); ++i)
        index.push_back(starts[i]);
    ASSERT_EQ(index.size(), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(index[i], starts[i]) << i;
        EXPECT_EQ(index.lineOf(starts[i]), i) << i;
        if (i + 1 < starts.size()) {
            EXPECT_EQ(index.lineOf(starts[i + 1] - 1), i) << i;
        }
    }
    EXPECT_EQ(index.lineOf(2 * kGib4), 4u);
    EXPECT_EQ(index.lineOf(std::numeric_limits<std::size_t>::max()), starts.size() - 1);
}

TEST_F(PreviewTextFile, LoadedFileMatchesItsBytes) {
    // Big files with lone CRs and LFs grow in place from the back: every break must land where
    // the small cases put it, and lone CRs next to long runs must stay single breaks.
    std::string raw;
    while (raw.size() < 3 * 256 * 1024)
        raw += "line // text\r\nlone\rsecond\n";
    // In big, the first CR LF ends at 262144 and the lone CR, widened, ends at 524288, so both
    // later lines start on multiples of 256 KiB in the loaded text.
    std::string big(256 * 1024 - 1, 'x');
    big += "\r\n";
    big += std::string(256 * 1024 - 2, 'y');
    big += '\r';
    big += "z";
    for (const std::string& bytes : {raw, big}) {
        writeFile("f.cs", bytes);
        const PreviewText loaded = loadText(path("f.cs"));
        const PreviewText expected = PreviewText::fromBytes(bytes);
        EXPECT_EQ(loaded.text(), expected.text());
        EXPECT_EQ(lineStarts(loaded), lineStarts(expected));
    }
    EXPECT_EQ(loadText(path("f.cs")).lineCount(), 3u);
}

TEST_F(PreviewTextFile, CannotOpen) {
    makeDir("dir");
    writeFile("locked.cs", "x");
    ::chmod(path("locked.cs").c_str(), 0);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // The empty path, a missing file, a directory and a FIFO with no writer must each fail at
    // opening; the locked file joins only when permissionsBite() is true.
    std::vector<std::string> paths = {"", path("missing.cs"), path("dir"), path("fifo")};
    if (permissionsBite())
        paths.push_back(path("locked.cs"));
    for (const std::string& p : paths) {
        try {
            loadText(p);
            ADD_FAILURE() << "loaded " << p;
        } catch (const qf::host::IoError& e) {
            ADD_FAILURE() << "I/O error instead of an open failure: " << e.what();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + p);
        }
    }
}
