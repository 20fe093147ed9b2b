/*
 * Tests the main window's start-up: before the main window is first shown, the file list uses a
 * default mask and nothing is written; its first activation then loads or creates the settings
 * file under Data, applies the mask to the list and quick-mask form, disables the popup items and
 * runs only once. The fixture helpers read the list's mask and sorted entries, set and read the
 * four popup items, and go to About and back. Each test calls startIn before showing the main
 * window.
 */
#include "forms/About.h"
#include "forms/FileMask.h"
#include "forms/Sdimain.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/GraphicControls.h"
#include "support/Modal.h"
#include "support/windowset/WindowSetFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using qf::test::answeringBoxes;

namespace {

class StartupTest : public qf::test::WindowSetTest {
protected:
    static std::string listMask() { return SDIAppForm->FileListBox1->mask(); }
    static std::vector<std::string> listed() {
        auto names = SDIAppForm->FileListBox1->entries();
        // Sorted so the comparison does not depend on the order the list box holds its entries in.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The items are disabled by design; enabling them first shows whether the tick touches them.
    static void enablePopupItems() {
        for (QAction* item :
             {SDIAppForm->Delete1, SDIAppForm->Edit2, SDIAppForm->Preview1, SDIAppForm->Rename1})
            item->setEnabled(true);
    }
    // Same order as enablePopupItems, so four false values mean the tick disabled every item that
    // was enabled.
    static std::vector<bool> popupItemsEnabled() {
        return {SDIAppForm->Delete1->isEnabled(), SDIAppForm->Edit2->isEnabled(),
                SDIAppForm->Preview1->isEnabled(), SDIAppForm->Rename1->isEnabled()};
    }
    // About and back, as a user does it.
    static void aboutAndBack() {
        SDIAppForm->About1Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
        // A press on Form3's Shape1 closes About; waiting until the main window is active again
        // makes any tick the re-activation could start happen before the caller checks.
        QTest::mousePress(Form3->Shape1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(SDIAppForm));
        QTRY_VERIFY(SDIAppForm->isActiveWindow());
    }
};

} // namespace

TEST_F(StartupTest, FirstStartCreatesTheDefaultSettingsFile) {
    makeDir("Data");
    for (const char* name : {"a.cs", "b.vol", "c.txt"})
        writeFile(name);
    startIn();
    EXPECT_TRUE(FirstActivation);
    EXPECT_EQ(StartDirectory, root());
    // The default mask before any settings are read: all three extensions, so c.txt is still
    // listed at this point.
    EXPECT_EQ(listMask(), "*.cs;*.txt;*.vol");
    EXPECT_FALSE(exists("Data/QFOpt.dat")); // nothing happens before the main window is shown

    enablePopupItems();
    enterMainWindow();
    // The created file holds one mask line ended by CR LF; applying it drops c.txt from the list.
    EXPECT_EQ(readFile("Data/QFOpt.dat"), "*.cs;*.vol\r\n");
    EXPECT_EQ(listMask(), "*.cs;*.vol");
    EXPECT_EQ(listed(), (std::vector<std::string>{"a.cs", "b.vol"}));
    EXPECT_EQ(Form2->Edit1->text(), "*.cs;*.vol");
    EXPECT_FALSE(FirstActivation);
    EXPECT_FALSE(SDIAppForm->Timer1->isActive());
    EXPECT_EQ(popupItemsEnabled(), std::vector<bool>(4, false));
}

TEST_F(StartupTest, SecondStartReadsAndWritesNothing) {
    // The file is written as QFOPT.dat, not QFOpt.dat: the start-up must find this one and must
    // not create a second file beside it.
    writeFile("Data/QFOPT.dat", "*.cs;*.txt\r\n");
    // A rewrite with the same bytes would still move the modification time.
    const timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("Data/QFOPT.dat").c_str(), past, 0), 0);
    startIn();
    std::vector<qf::test::BoxSeen> boxes = answeringBoxes([&] { enterMainWindow(); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(listMask(), "*.cs;*.txt");
    EXPECT_EQ(Form2->Edit1->text(), "*.cs;*.txt");
    EXPECT_EQ(readFile("Data/QFOPT.dat"), "*.cs;*.txt\r\n");
    EXPECT_FALSE(exists("Data/QFOpt.dat"));
    struct stat st {};
    ASSERT_EQ(::stat(path("Data/QFOPT.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1'000'000'000);
}

TEST_F(StartupTest, StartWithoutDataShowsOneErrorAndNeverTicksAgain) {
    startIn();
    enablePopupItems();
    // answeringBoxes answers every message box raised in the lambda and returns what each showed.
    std::vector<qf::test::BoxSeen> boxes = answeringBoxes([&] {
        enterMainWindow();
        // Re-activation and About and back must not bring the box up again.
        SDIAppForm->Quicksetfilemask1Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
        SDIAppForm->activateWindow();
        QTRY_VERIFY(SDIAppForm->isActiveWindow());
        aboutAndBack();
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Quillfen");
    EXPECT_EQ(boxes[0].text, "Invalid filename.");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(exists("Data"));
    EXPECT_EQ(listMask(), "*.cs;*.txt;*.vol");
    EXPECT_EQ(Form2->Edit1->text(), "");
    // The rest of the tick did not run.
    EXPECT_TRUE(FirstActivation);
    EXPECT_FALSE(SDIAppForm->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(popupItemsEnabled(), std::vector<bool>(4, true));
    EXPECT_FALSE(SDIAppForm->Timer1->isActive());
}

TEST_F(StartupTest, AboutAndBackRunsNoSecondTick) {
    makeDir("Data");
    startIn();
    enterMainWindow();
    SDIAppForm->Preview1->setEnabled(true); // as a file click leaves it
    // Removing the file after the first tick means a second load-or-create would bring it back,
    // and a second tick would also disable Preview1.
    ASSERT_EQ(::unlink(path("Data/QFOpt.dat").c_str()), 0);
    aboutAndBack();
    EXPECT_FALSE(SDIAppForm->Timer1->isActive());
    EXPECT_FALSE(exists("Data/QFOpt.dat")); // no second load-or-create
    EXPECT_TRUE(SDIAppForm->Preview1->isEnabled());
}

TEST_F(StartupTest, TickMaximisesAndRestoringReturnsToTheDesignFrame) {
    makeDir("Data");
    startIn();
    // Shown by hand rather than through enterMainWindow, so the frame can be recorded before the
    // tick maximises it.
    QTest::mousePress(Form3->Shape1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(SDIAppForm));
    const QRect shown = SDIAppForm->geometry();
    QTRY_COMPARE(SDIAppForm->Timer1->interval(), 0);
    QTRY_VERIFY(SDIAppForm->windowState() & Qt::WindowMaximized);
    SDIAppForm->setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(SDIAppForm->geometry(), shown);
}

TEST_F(StartupTest, StartDirectoryStaysWhereTheProgramStarted) {
    makeDir("Data");
    makeDir("elsewhere");
    startIn();
    enterMainWindow();
    // Moving the list box elsewhere must not move StartDirectory, which startIn set to the
    // fixture's root.
    SDIAppForm->FileListBox1->setFileName(path("elsewhere"));
    EXPECT_EQ(SDIAppForm->FileListBox1->directory(), path("elsewhere"));
    EXPECT_EQ(StartDirectory, root());
}
