/*
 * Drives the main window's preview command against files written into the fixture folder and
 * checks what the preview pane then holds: text with CRLF line ends, blue comments, caret and
 * selection, error boxes, clipboard keys and staged loading of a big file. Every test picks an
 * entry with clickEntry, then runs the command through ToolButton6 or the Preview1 action, and
 * reads the pane only through the two static helpers.
 */
#include "forms/Sdimain.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/TabbedNotebook.h"
#include "preview/view/PreviewEdit.h"
#include "support/HungDrive.h"
#include "support/Modal.h"
#include "support/Wait.h"
#include "support/windowset/WindowSetFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <unistd.h>

using qf::test::answeringBoxes;

namespace {

// The colour the pane gives comment text; everything else is expected in plain black.
const QColor kBlue(0, 0, 255);

class PreviewTest : public qf::test::WindowSetTest {
protected:
    // Static so that captureless lambdas, such as the waitUntil predicates below, can call it.
    static qf::preview::PreviewEdit* pane() { return SDIAppForm->RichEdit1; }
    // Copies the pane's whole range, from 0 to textLength, so comparisons cover every character
    // shown.
    static std::string shown() { return std::string(pane()->text(0, pane()->textLength())); }
};

} // namespace

TEST_F(PreviewTest, ToolButtonAndPopupItemPreviewTheClickedFile) {
    // Written with LF line ends; the expected text shows the preview turning each into CRLF.
    writeFile("a.cs", "// header\nx = 1; // one\ny = 2;\n");
    // Already CRLF and without a comment: shown unchanged and entirely black.
    writeFile("b.cs", "plain\r\ntext\r\n");
    enterListing();

    clickEntry(0);
    QTest::mouseClick(SDIAppForm->ToolButton6, Qt::LeftButton);
    EXPECT_EQ(shown(), "// header\r\nx = 1; // one\r\ny = 2;\r\n");
    EXPECT_EQ(pane()->colourAt(0), kBlue);
    // "// header" covers positions 0 to 8, so 9 is the CR, still blue, and 10 is the LF, black
    // again.
    EXPECT_EQ(pane()->colourAt(9), kBlue); // the CR that ends the comment
    EXPECT_EQ(pane()->colourAt(10), QColor(Qt::black));
    // In "x = 1; // one", starting at 11, position 17 is the space and 18 is the first slash.
    EXPECT_EQ(pane()->colourAt(17), QColor(Qt::black));
    EXPECT_EQ(pane()->colourAt(18), kBlue);
    EXPECT_EQ(pane()->caretPosition(), 0u);
    EXPECT_FALSE(pane()->hasSelection());

    clickEntry(1);
    SDIAppForm->Preview1->trigger();
    EXPECT_EQ(shown(), "plain\r\ntext\r\n");
    // Streaming pos names the position that fails.
    for (std::size_t pos = 0; pos < pane()->textLength(); ++pos)
        EXPECT_EQ(pane()->colourAt(pos), QColor(Qt::black)) << pos;
}

TEST_F(PreviewTest, AFileThatCannotBeOpenedIsReportedAndThePaneLeftEmpty) {
    writeFile("a.cs", "// content");
    writeFile("gone.cs", "x");
    enterListing();
    clickEntry(0);
    SDIAppForm->Preview1->trigger();
    // The pane must hold text here so that the later zero-length checks prove the failure emptied
    // it.
    ASSERT_FALSE(shown().empty());

    // Deleted after it was selected: the message names it.
    clickEntry(1);
    ::unlink(path("gone.cs").c_str());
    // Collects the message boxes raised during the click, each with its text.
    auto boxes = answeringBoxes([] { QTest::mouseClick(SDIAppForm->ToolButton6, Qt::LeftButton); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromStdString("Cannot open file " + path("gone.cs") + "."));
    EXPECT_EQ(pane()->textLength(), 0u);

    // A re-read leaves no file selected while the command stays enabled: the name is empty.
    clickEntry(0);
    SDIAppForm->Preview1->trigger();
    // Re-reading the list drops the selection but leaves the command enabled, which produces the
    // nameless message.
    list()->rereadList();
    ASSERT_TRUE(SDIAppForm->ToolButton6->isEnabled());
    boxes = answeringBoxes([] { QTest::mouseClick(SDIAppForm->ToolButton6, Qt::LeftButton); });
    ASSERT_EQ(boxes.size(), 1u);
    // No file name and no full stop follow the prefix in this case.
    EXPECT_EQ(boxes[0].text, QStringLiteral("Cannot open file "));
    EXPECT_EQ(pane()->textLength(), 0u);
}

TEST_F(PreviewTest, ClipboardKeysOnTheFocusedPane) {
    writeFile("a.cs", "copy // me");
    enterListing();
    clickEntry(0);
    SDIAppForm->Preview1->trigger();
    pane()->setFocus();
    // Waits for focus, since the key clicks below act only on a focused pane.
    QTRY_VERIFY(pane()->hasFocus());
    // In "copy // me", positions 5 to 10 select "// me".
    pane()->select(5, 10);
    // Seeding "old" means the final check passes only if a key put the selected text on the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("old"));

    QTest::keyClick(pane(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(pane(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), "copy // me");
    QTest::keyClick(pane(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("// me"));
}

// A big file's first screen is there as soon as the command returns, the rest loading while the
// user reads; another preview meanwhile is answered at once and replaces it.
TEST_F(PreviewTest, ABigFileShowsItsFirstScreenAtOnceAndLoadsTheRest) {
    std::string big;
    // Appends lines until the text reaches 4 << 20 = 4,194,304 bytes, enough that loading outlasts
    // the click.
    for (int i = 0; big.size() < (4u << 20); ++i)
        big += "exec(\"part" + std::to_string(i) + ".cs\"); // part " + std::to_string(i) + "\r\n";
    writeFile("big.cs", big);
    writeFile("small.cs", "small // file");
    enterListing();

    clickEntry(0);
    QTest::mouseClick(SDIAppForm->ToolButton6, Qt::LeftButton);
    EXPECT_TRUE(pane()->isLoading());
    EXPECT_LT(pane()->textLength(), big.size());
    EXPECT_EQ(shown(), big.substr(0, pane()->textLength()));
    // The first line, exec("part0.cs"); // part 0, puts the first "//" at 18, inside the first
    // screen.
    EXPECT_EQ(pane()->colourAt(big.find("//")), kBlue);
    EXPECT_EQ(pane()->caretPosition(), 0u);
    EXPECT_FALSE(pane()->hasSelection());

    clickEntry(1);
    SDIAppForm->Preview1->trigger();
    // A second preview cancels the unfinished load at once.
    EXPECT_FALSE(pane()->isLoading());
    // Draining pending events shows that no leftover chunk of the big file overwrites the small
    // one.
    qf::test::runUntilIdle();
    EXPECT_EQ(shown(), "small // file");

    clickEntry(0);
    SDIAppForm->Preview1->trigger();
    qf::test::waitUntil([] { return !pane()->isLoading(); });
    // EXPECT_TRUE rather than EXPECT_EQ, so a failure does not print two 4 MiB strings.
    EXPECT_TRUE(shown() == big);
    // The last comment is coloured too, so highlighting covers text loaded after the first screen.
    EXPECT_EQ(pane()->colourAt(big.rfind("//")), kBlue);
}

// Esc while the drive is waited for, before the new file's first screen: the command ends without
// a box, the pane showing what it showed, as it showed it.
TEST_F(PreviewTest, EscWhileTheDriveIsWaitedForLeavesThePaneAsItWas) {
    writeFile("a.cs", "first // file\r\nsecond line");
    writeFile("b.cs", "other");
    enterListing();
    clickEntry(0);
    SDIAppForm->Preview1->trigger();
    qf::test::waitUntil([] { return !pane()->isLoading(); });
    pane()->select(3, 9);
    clickEntry(1);
    // The main window must be active for the timed Escape below to reach it.
    SDIAppForm->activateWindow();
    QTRY_VERIFY(SDIAppForm->isActiveWindow());

    // Holds the root's drive hung for as long as this object lives.
    qf::test::HungDrive hung(root());
    // Fires 20 ms later, while the command below is still waiting on the drive.
    QTimer::singleShot(20, SDIAppForm,
                       [] { QTest::keyClick(SDIAppForm->windowHandle(), Qt::Key_Escape); });
    const auto boxes = answeringBoxes([] { SDIAppForm->Preview1->trigger(); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(shown(), "first // file\r\nsecond line");
    // Position 6 is the first slash of "// file", so the old colouring survives.
    EXPECT_EQ(pane()->colourAt(6), kBlue);
    EXPECT_EQ(pane()->selectionRange(), std::make_pair(std::size_t{3}, std::size_t{9}));
}
