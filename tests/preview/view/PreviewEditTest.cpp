#include "preview/view/PreviewEdit.h"

#include "host/Windows1252.h"
#include "platform/window/DriveWait.h"
#include "preview/CommentScan.h"
#include "support/HungDrive.h"
#include "support/Modal.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using qf::preview::PreviewEdit;
using qf::test::HungDrive;

namespace {

const QColor kBlue(0, 0, 255);

class PreviewEditTest : public qf::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        edit.resize(336, 345);
    }

    // What the Preview command does with the pane, on a file holding bytes. It returns with the
    // file's beginning loaded; the rest comes in steps of the event loop.
    void startPreview(const std::string& bytes, const std::string& name = "f.cs") {
        writeFile(name, bytes);
        edit.clear();
        edit.loadFromFile(path(name));
        edit.colourLineTails(qf::preview::commentStart, qf::preview::kCommentMarkLength, kBlue);
        edit.select(0, 0);
    }
    void waitForLoad() {
        qf::test::waitUntil([this] { return !edit.isLoading(); });
    }
    // The Preview command, then waits until the whole file is loaded.
    void preview(const std::string& bytes) {
        startPreview(bytes);
        waitForLoad();
    }

    std::string loaded() const { return std::string(edit.text(0, edit.textLength())); }

    // The blue positions, as ranges.
    std::vector<qf::preview::Range> blueRanges() const {
        std::vector<qf::preview::Range> ranges;
        for (std::size_t pos = 0; pos < edit.textLength(); ++pos) {
            if (edit.colourAt(pos) != kBlue) {
                EXPECT_EQ(edit.colourAt(pos), QColor(Qt::black)) << pos;
                continue;
            }
            if (!ranges.empty() && ranges.back().end == pos)
                ++ranges.back().end;
            else
                ranges.push_back({pos, pos + 1});
        }
        return ranges;
    }

    PreviewEdit edit;
};

// What the pane must show for raw file bytes: every line break, CR LF, a lone LF or a lone CR,
// as CR LF.
std::string widened(const std::string& raw) {
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r' && raw[i] != '\n') {
            text += raw[i];
            continue;
        }
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            ++i;
        text += "\r\n";
    }
    return text;
}

// A script of a few megabytes with every kind of line break and comments here and there, so
// that it is loaded over many steps.
std::string bigScript() {
    static const std::string script = [] {
        const char* breaks[] = {"\r\n", "\n", "\r"};
        std::string text;
        for (int i = 0; text.size() < (3u << 20); ++i)
            text += "$value" + std::to_string(i % 1000) + (i % 4 ? " = 1; // note" : " = 2;") +
                    breaks[i % 3];
        return text;
    }();
    return script;
}

QString shownAsCopied(std::string_view text) {
    QString shown;
    for (const char c : text)
        shown.append(QChar(qf::host::decodeWindows1252(static_cast<unsigned char>(c))));
    return shown;
}

} // namespace

TEST_F(PreviewEditTest, LoadingTurnsEveryLineBreakIntoCrLf) {
    const struct {
        std::string raw, loaded;
    } cases[] = {{"a\r\nb", "a\r\nb"},
                 {"a\nb\n", "a\r\nb\r\n"},
                 {"a\rb\r", "a\r\nb\r\n"},
                 {"a\r\nb\nc\rd\n\r", "a\r\nb\r\nc\r\nd\r\n\r\n"},
                 {std::string("\0x\n\x81y", 5), std::string("\0x\r\n\x81y", 6)}};
    for (const auto& c : cases) {
        preview(c.raw);
        EXPECT_EQ(loaded(), c.loaded);
    }
    // A NUL and an undefined byte are one character each, so positions after them hold.
    EXPECT_EQ(edit.text(4, 5), "\x81");
    EXPECT_EQ(edit.text(5, 6), "y");
}

TEST_F(PreviewEditTest, CommentsAreBlueAsTheScanSays) {
    const std::string script = "// Ammo setup\r\n"
                               "$ammo = 20; // per pack\r\n"
                               "echo('a//b'); // note\r\n"
                               "exit();\r\n"
                               "x = 4 / 2; / / no comment\r\n"
                               "// last line";
    preview(script);
    EXPECT_EQ(blueRanges(),
              (std::vector<qf::preview::Range>{{0, 14}, {27, 39}, {47, 62}, {99, 111}}));

    // Files with LF or CR breaks are coloured over their loaded CR LF text in the same way.
    for (const std::string raw : {"a // b\nc\n//d", "a // b\rc\r//d"}) {
        preview(raw);
        EXPECT_EQ(blueRanges(), (std::vector<qf::preview::Range>{{2, 7}, {11, 14}}));
    }
}

TEST_F(PreviewEditTest, SecondPreviewCarriesNoColourOver) {
    preview("// all of this\r\n// and this\r\n// and this too");
    preview("plain\r\ntext // c\r\nmore plain text");
    EXPECT_EQ(blueRanges(), (std::vector<qf::preview::Range>{{12, 17}}));
}

TEST_F(PreviewEditTest, AfterPreviewTheStartIsShownWithNothingSelected) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += std::string(300, 'w') + "\r\n";
    preview(text);
    edit.select(text.size() - 10, text.size() - 20);
    ASSERT_GT(edit.verticalScrollBar()->value(), 0);
    ASSERT_GT(edit.horizontalScrollBar()->value(), 0);
    preview(text);
    EXPECT_EQ(edit.caretPosition(), 0u);
    EXPECT_FALSE(edit.hasSelection());
    EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
    EXPECT_EQ(edit.horizontalScrollBar()->value(), 0);
}

TEST_F(PreviewEditTest, FailedLoadReportsThePathAndLeavesTheClearedPaneEmpty) {
    makeDir("dir");
    for (const std::string& failing : {std::string(), path("missing.cs"), path("dir")}) {
        preview("// old content");
        edit.clear();
        try {
            edit.loadFromFile(failing);
            ADD_FAILURE() << "loaded " << failing;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + failing);
        }
        EXPECT_EQ(edit.textLength(), 0u);
        EXPECT_EQ(edit.colourAt(0), QColor(Qt::black));
    }
}

TEST_F(PreviewEditTest, CopyPutsTheSelectionOnTheClipboard) {
    preview("ab\ncd \x93q\x94\x81");
    QApplication::clipboard()->setText(QStringLiteral("before"));
    edit.select(1, 1);
    edit.copySelection(); // nothing selected: the clipboard keeps its text
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    edit.select(11, 1);
    edit.copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf16(u"b\r\ncd \u201Cq\u201D\u0081"));
}

TEST_F(PreviewEditTest, CutAndPasteLeaveTheTextUnchanged) {
    preview("keep // this");
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    edit.select(0, 4);
    edit.cutSelection();
    edit.pasteClipboard();
    EXPECT_EQ(loaded(), "keep // this");
    EXPECT_EQ(edit.selectionRange(), std::make_pair(std::size_t{0}, std::size_t{4}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("pasted"));
}

TEST_F(PreviewEditTest, KeyboardAndMouseSelect) {
    preview("abc\r\ndef");
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_End);
    EXPECT_EQ(edit.caretPosition(), 3u);
    // A line break is one step, over its CR and LF together.
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit.selectionRange(), std::make_pair(std::size_t{3}, std::size_t{5}));
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(edit.selectionRange(), std::make_pair(std::size_t{1}, std::size_t{3}));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.selectionRange(), std::make_pair(std::size_t{0}, std::size_t{8}));

    // Click before the first character, shift-click far right on the second line.
    QWidget* view = edit.viewport();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(0, 3));
    EXPECT_FALSE(edit.hasSelection());
    EXPECT_EQ(edit.caretPosition(), 0u);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(300, 20));
    EXPECT_EQ(edit.selectionRange(), std::make_pair(std::size_t{0}, std::size_t{8}));
}

TEST_F(PreviewEditTest, ClipboardKeysAreLeftToTheWindow) {
    preview("text");
    edit.select(0, 4);
    for (const QKeySequence key : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste}) {
        QKeyEvent press(QEvent::KeyPress, key[0].key(), key[0].keyboardModifiers());
        QApplication::sendEvent(&edit, &press);
        EXPECT_FALSE(press.isAccepted()) << key.toString().toStdString();
    }
}

TEST_F(PreviewEditTest, ScrollBarsAlwaysShownAndEnabledOnlyWithSomethingToScroll) {
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    preview("short");
    EXPECT_TRUE(edit.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(edit.verticalScrollBar()->isVisible());
    EXPECT_FALSE(edit.horizontalScrollBar()->isEnabled());
    EXPECT_FALSE(edit.verticalScrollBar()->isEnabled());

    std::string tall;
    for (int i = 0; i < 100; ++i)
        tall += "line\n";
    preview(tall + std::string(2000, 'm'));
    EXPECT_TRUE(edit.horizontalScrollBar()->isEnabled());
    EXPECT_TRUE(edit.verticalScrollBar()->isEnabled());
    EXPECT_EQ(edit.verticalScrollBar()->maximum(),
              100 - edit.viewport()->height() / edit.fontMetrics().height() + 1);
}

TEST_F(PreviewEditTest, LongLineScrollsToItsLastCharacter) {
    // Big enough that its width is guessed rather than measured at load.
    std::string line(3 * 1024 * 1024, 'i');
    line += "WWWWWWWW";
    preview(line);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_End);
    EXPECT_EQ(edit.caretPosition(), line.size());
    QScrollBar* bar = edit.horizontalScrollBar();
    EXPECT_GT(bar->value(), 0);
    EXPECT_LE(bar->value(), bar->maximum());
    // Dragged to the far end, the bar's range fits the line once the line is measured.
    bar->setValue(bar->maximum());
    edit.viewport()->repaint();
    QTRY_VERIFY(bar->value() == bar->maximum());
    const QImage shown = edit.viewport()->grab().toImage();
    bool inkSeen = false;
    for (int x = 0; x < shown.width() && !inkSeen; ++x)
        for (int y = 0; y < 15 && !inkSeen; ++y)
            inkSeen = qGray(shown.pixel(x, y)) < 128;
    EXPECT_TRUE(inkSeen) << "the end of the line is drawn";
}

// The sideways range of a file small enough to be measured whole is its widest line's, even
// when that line has fewer characters than lines before it: wide letters, or TABs.
TEST_F(PreviewEditTest, ASmallFileScrollsSidewaysToItsWidestLine) {
    struct Case {
        const char* name;
        std::string before;
        std::string widest;
    };
    const Case cases[] = {
        {"wide letters", std::string(60, 'i') + "\n" + std::string(30, 'l'), std::string(40, 'W')},
        {"TABs", std::string(40, 'm') + "\r\n" + std::string(20, 'a'), std::string(12, '\t') + "x"},
    };
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    for (const Case& c : cases) {
        preview(c.widest);
        const int alone = edit.horizontalScrollBar()->maximum();
        ASSERT_GT(alone, 0) << c.name;
        preview(c.before + "\n" + c.widest);
        EXPECT_EQ(edit.horizontalScrollBar()->maximum(), alone) << c.name;
    }
}

// The command returns with the file's first screen loaded and the rest still to come; in the
// end the pane holds the same text, line breaks and blue stretches as if it had all been loaded
// at once, still at its start with nothing selected.
TEST_F(PreviewEditTest, APreviewLoadedInStepsShowsWhatAWholeLoadShows) {
    const std::string raw = bigScript();
    const std::string expected = widened(raw);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    startPreview(raw);
    ASSERT_TRUE(edit.isLoading());
    const std::string first = loaded();
    EXPECT_LT(first.size(), raw.size()) << "the first screen came before the whole file";
    EXPECT_EQ(first, expected.substr(0, first.size()));
    // The scroll range reckons with the whole file from the start.
    const int rangeAtFirst = edit.verticalScrollBar()->maximum();
    const auto loadedLines = std::count(first.begin(), first.end(), '\n');
    EXPECT_GT(rangeAtFirst, 10 * loadedLines);

    waitForLoad();
    EXPECT_TRUE(loaded() == expected);
    EXPECT_EQ(blueRanges(), qf::preview::commentRanges(expected));
    EXPECT_EQ(edit.caretPosition(), 0u);
    EXPECT_FALSE(edit.hasSelection());
    EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
    EXPECT_EQ(edit.horizontalScrollBar()->value(), 0);
    const int rangeAtEnd = edit.verticalScrollBar()->maximum();
    EXPECT_NEAR(rangeAtFirst, rangeAtEnd, rangeAtEnd / 20) << "estimated, then counted";
}

// What has loaded can be selected and copied at once, and the rest arriving moves neither the
// selection nor the view.
TEST_F(PreviewEditTest, WhatHasLoadedIsCopiedWhileTheRestLoads) {
    const std::string raw = bigScript();
    startPreview(raw);
    ASSERT_TRUE(edit.isLoading());
    const std::size_t loadedSoFar = edit.textLength();
    edit.select(0, loadedSoFar);
    edit.copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(),
              shownAsCopied(widened(raw).substr(0, loadedSoFar)));

    edit.select(loadedSoFar / 2, 3);
    const int top = edit.verticalScrollBar()->value();
    waitForLoad();
    EXPECT_EQ(edit.selectionRange(), std::make_pair(std::size_t{3}, loadedSoFar / 2));
    EXPECT_EQ(edit.caretPosition(), 3u);
    EXPECT_EQ(edit.verticalScrollBar()->value(), top);
}

// A new preview while a load goes on replaces it: nothing of the first file arrives later.
TEST_F(PreviewEditTest, ASecondPreviewDuringALoadReplacesIt) {
    startPreview(bigScript(), "big.cs");
    ASSERT_TRUE(edit.isLoading());
    startPreview("second // file\nends here", "second.cs");
    waitForLoad();
    qf::test::runUntilIdle();
    EXPECT_EQ(loaded(), "second // file\r\nends here");
    EXPECT_EQ(blueRanges(), (std::vector<qf::preview::Range>{{7, 15}}));
}

// Another program changes the file while the pane is loading it: the pane shows the file as it
// was opened, or it is emptied and the error box says the file cannot be opened. The file is
// longer than the reading goes ahead of the pane (16 MiB), so the change comes before its end
// is read whatever the drive's speed.
TEST_F(PreviewEditTest, AFileChangedDuringALoad) {
    std::string raw;
    while (raw.size() < (24u << 20))
        raw += bigScript();
    const struct {
        const char* name;
        std::function<void(const std::string& path)> change;
        bool showsWhatWasOpened;
    } cases[] = {
        {"appended", [](const std::string& p) { std::ofstream(p, std::ios::app) << "more\n"; },
         true},
        {"cut short",
         [&](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 100 * 1024), 0); }, false},
        {"rewritten",
         [&](const std::string& p) { std::ofstream(p) << std::string(raw.size(), 'x'); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startPreview(raw);
        ASSERT_TRUE(edit.isLoading());
        c.change(path("f.cs"));
        const auto boxes = qf::test::answeringBoxes([this] { waitForLoad(); });
        if (c.showsWhatWasOpened) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(loaded() == widened(raw));
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text,
                      QString::fromStdString("Cannot open file " + path("f.cs") + "."));
            EXPECT_EQ(edit.textLength(), 0u);
        }
    }
}

// Esc while the drive is waited for, before the new file's first screen: the pane keeps what it
// showed, where it showed it, without a box; once the drive answers a preview loads again.
TEST_F(PreviewEditTest, EscWhileTheDriveIsWaitedForLeavesThePaneAsItWas) {
    edit.show();
    edit.activateWindow();
    QTRY_VERIFY(edit.isActiveWindow());
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += std::string(300, 'w') + " // " + std::to_string(i) + "\r\n";
    preview(text);
    edit.select(text.size() - 10, text.size() - 20);
    const auto selection = edit.selectionRange();
    const int top = edit.verticalScrollBar()->value();
    const int left = edit.horizontalScrollBar()->value();
    ASSERT_GT(top, 0);
    writeFile("new.cs", "new // file");
    {
        HungDrive hung(root());
        QTimer::singleShot(20, &edit,
                           [this] { QTest::keyClick(edit.windowHandle(), Qt::Key_Escape); });
        const auto boxes = qf::test::answeringBoxes([this] {
            EXPECT_THROW(edit.loadFromFile(path("new.cs")), qf::platform::WaitCancelled);
        });
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(loaded(), widened(text));
        EXPECT_EQ(edit.selectionRange(), selection);
        EXPECT_EQ(edit.verticalScrollBar()->value(), top);
        EXPECT_EQ(edit.horizontalScrollBar()->value(), left);
        EXPECT_EQ(edit.colourAt(text.find("//")), kBlue);
    }
    // The user's next command, begun with a key, waits for the drive given up again.
    QTest::keyClick(edit.windowHandle(), Qt::Key_Home);
    startPreview("new // file", "new.cs");
    waitForLoad();
    EXPECT_EQ(loaded(), "new // file");
}

// Esc in the pane's window while a load goes on stops it with what it has brought in, which
// stays as it is; Esc in a dialog meanwhile is the dialog's.
TEST_F(PreviewEditTest, EscStopsALoadKeepingWhatItHasLoaded) {
    edit.show();
    edit.activateWindow();
    QTRY_VERIFY(edit.isActiveWindow());
    // More than the load reads ahead of what it shows, so that the hung drive stops it short.
    std::string raw;
    while (raw.size() < (32u << 20))
        raw += bigScript();
    startPreview(raw);
    // The drive stops answering: the load gets no further than the pieces already read.
    HungDrive hung(root());
    ASSERT_TRUE(edit.isLoading());

    QDialog dialog(&edit);
    dialog.open();
    QTRY_VERIFY(dialog.isActiveWindow());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(edit.isLoading());

    edit.activateWindow();
    QTRY_VERIFY(edit.isActiveWindow());
    qf::test::runUntilIdle();
    QTest::keyClick(edit.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(edit.isLoading());
    const std::string kept = loaded();
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), widened(raw).size());
    EXPECT_EQ(kept, widened(raw).substr(0, kept.size()));

    const auto boxes = qf::test::answeringBoxes([&] {
        hung.release();
        qf::test::runUntilIdle();
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(loaded(), kept) << "nothing more arrives";
}
