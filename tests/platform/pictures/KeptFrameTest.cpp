// A kept frame is shown only when everything it was drawn from is as it was; anything else about
// the file (gone, cut, grown, another kind, facts or files that changed) leaves no frame.
#include "platform/pictures/KeptFrame.h"

#include "support/TempDir.h"

#include <QImage>
#include <QPainter>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using qf::platform::FrameOrigin;
using qf::platform::keepFrame;
using qf::platform::readKeptFrame;

namespace {

// Any difference from these at reading time, whether in value, count or order, leaves no frame.
const std::vector<std::string> kFacts{"build 1", "scale 1", "text R o w a n"};
constexpr QSize kSize(40, 30);

// The drawing is fixed, so two calls give equal images, and the rectangle and diagonal line make
// pixels that differ across the frame.
QImage drawnFrame() {
    QImage frame(kSize, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.fillRect(3, 4, 20, 10, QColor(220, 0, 0));
    painter.drawLine(0, 29, 39, 0);
    return frame;
}

class KeptFrameTest : public qf::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        keepAfresh();
    }

    // The fonts and the frame kept from them, as if nothing had happened since.
    void keepAfresh() {
        // Each loop case starts clean: user-fonts must be absent for the folder-made case, and the
        // cache goes so that a folder left at the frame's path is removed.
        for (const char* made : {"fonts", "conf.d", "user-fonts", "cache"})
            std::filesystem::remove_all(path(made));
        writeFile("fonts/face.ttf", "face");
        writeFile("conf.d/10-hinting.conf", "<fontconfig/>");
        ASSERT_TRUE(keepFrame(kept(), {kFacts, watched()}, drawnFrame()));
    }

    std::string kept() const { return path("cache/quillfen/splash-frame"); }
    std::vector<std::string> watched() const {
        // user-fonts does not exist when the frame is kept, so it is watched while absent, and
        // conf.d is watched as a folder so that a file added inside it counts.
        return {path("fonts/face.ttf"), path("conf.d"), path("conf.d/10-hinting.conf"),
                path("user-fonts")};
    }
    std::string keptBytes() const { return readFile("cache/quillfen/splash-frame"); }
    void setKeptBytes(const std::string& bytes) const {
        writeFile("cache/quillfen/splash-frame", bytes);
    }
    // The mark ends in a line break; the header's size follows it.
    void changeKeptByte(int afterMarkEnd, char value) const {
        std::string bytes = keptBytes();
        // The index is the first line break's position plus the offset: with the break at byte 10,
        // -1 changes byte 9 (the mark's last byte) and 4 changes byte 14.
        bytes[static_cast<std::size_t>(static_cast<int>(bytes.find('\n')) + afterMarkEnd)] = value;
        setKeptBytes(bytes);
    }
};

TEST_F(KeptFrameTest, TheFrameComesBackAsItWasKept) {
    const QImage frame = readKeptFrame(kept(), kFacts, kSize);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame, drawnFrame());
    EXPECT_EQ(frame.format(), drawnFrame().format());
}

TEST_F(KeptFrameTest, AScaledFrameKeepsItsScale) {
    QImage large = drawnFrame().scaled(kSize * 2);
    // Reading asks for kSize * 2, the pixel size, and the ratio must come back with the frame.
    large.setDevicePixelRatio(2);
    ASSERT_TRUE(keepFrame(kept(), {kFacts, watched()}, large));
    const QImage frame = readKeptFrame(kept(), kFacts, kSize * 2);
    EXPECT_EQ(frame, large);
    EXPECT_EQ(frame.devicePixelRatio(), 2);
}

TEST_F(KeptFrameTest, AFrameThatNoLongerFitsIsNotShown) {
    // facts and size default to what was kept, so most cases give only a change, and the mismatch
    // cases give a no-op change with other facts or another size.
    const struct {
        const char* situation;
        std::function<void()> change;
        std::vector<std::string> facts = kFacts;
        QSize size = kSize;
    } cases[] = {
        {"no frame kept", [this] { ::unlink(kept().c_str()); }},
        {"an empty file", [this] { setKeptBytes(""); }},
        {"a file of another kind", [this] { setKeptBytes("\x89PNG\r\n\x1a\n" + keptBytes()); }},
        {"a frame of another version of the file", [this] { changeKeptByte(-1, '9'); }},
        {"cut short in the pixels",
         [this] {
             const std::string bytes = keptBytes();
             // Drops exactly the last byte.
             setKeptBytes(bytes.substr(0, bytes.size() - 1));
         }},
        {"cut short in the header", [this] { setKeptBytes(keptBytes().substr(0, 60)); }},
        {"a byte more than its pixels", [this] { setKeptBytes(keptBytes() + "x"); }},
        {"a header longer than the file", [this] { changeKeptByte(3, '\x01'); }},
        {"a header longer than any", [this] { changeKeptByte(4, '\x7f'); }},
        {"a folder in its place",
         [this] {
             ::unlink(kept().c_str());
             // Leaves a directory where the frame file was.
             makeDir("cache/quillfen/splash-frame");
         }},
        {"a fact changed", [] {}, {"build 2", "scale 1", "text R o w a n"}},
        {"a fact fewer", [] {}, {"build 1", "scale 1"}},
        {"a fact more", [] {}, {"build 1", "scale 1", "text R o w a n", "x"}},
        {"another size", [] {}, kFacts, kSize * 2},
        {"a face rewritten", [this] { writeFile("fonts/face.ttf", "other face"); }},
        {"a face removed", [this] { ::unlink(path("fonts/face.ttf").c_str()); }},
        {"a configuration file added beside the others",
         [this] { writeFile("conf.d/99-user.conf", "<fontconfig/>"); }},
        {"a user's font folder made where there was none", [this] { makeDir("user-fonts"); }},
        {"a configuration file touched",
         [this] {
             // Both times are set to now while the content stays the same, so only the file's
             // times differ.
             const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
             ::utimensat(AT_FDCWD, path("conf.d/10-hinting.conf").c_str(), times, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        // Keeps the frame again, undoing the previous case's change.
        keepAfresh();
        // Proves that the frame reads before the change, so the null result below comes from the
        // change.
        ASSERT_FALSE(readKeptFrame(kept(), kFacts, kSize).isNull()) << "kept as it was";
        c.change();
        EXPECT_TRUE(readKeptFrame(kept(), c.facts, c.size).isNull());
    }
}

TEST_F(KeptFrameTest, AnUnreadableFrameIsNotShown) {
    // A privileged user reads files despite their mode bits, so the check means nothing there.
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    // 0200 leaves the owner write permission only, so opening the file for reading fails.
    ASSERT_EQ(::chmod(kept().c_str(), 0200), 0);
    EXPECT_TRUE(readKeptFrame(kept(), kFacts, kSize).isNull());
}

// A frame kept again replaces the one before whole; the folder is made when missing, and a
// frame that cannot be kept says so.
TEST_F(KeptFrameTest, KeepingAgainReplacesTheFrame) {
    QImage other = drawnFrame();
    // An all-black frame differs from the first, so equality shows the whole file was replaced.
    other.fill(Qt::black);
    ASSERT_TRUE(keepFrame(kept(), {kFacts, watched()}, other));
    EXPECT_EQ(readKeptFrame(kept(), kFacts, kSize), other);
    writeFile("a-file");
    // A regular file sits where a folder of the path must be, so the folder cannot be made and
    // keepFrame returns false.
    EXPECT_FALSE(keepFrame(path("a-file/quillfen/splash-frame"), {kFacts, watched()}, other));
}

} // namespace
