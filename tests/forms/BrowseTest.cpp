/*
 * Browsing in the main window: clicking or moving through list entries, the tree leading the list
 * and the process's current directory, Refresh rereading the folder or reporting a vanished one,
 * and the tree and list fitting the notebook's height. Each test writes files under the fixture's
 * root, opens the listing and acts through the form. fileCommandsEnabled snapshots the six file
 * commands as one vector, so a test can compare it with allEnabled or with six falses.
 */
#include "forms/Sdimain.h"
#include "host/Directory.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/window/ErrorBox.h"
#include "support/Modal.h"
#include "support/windowset/WindowSetFixture.h"

#include <QAction>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <unistd.h>

using qf::test::answeringBoxes;
using Names = std::vector<std::string>;

namespace {

class BrowseTest : public qf::test::WindowSetTest {
protected:
    // The order is Preview1, Edit43, Edit2, Delete1, Rename1, ToolButton6; the comparisons depend
    // only on there being six.
    static std::vector<bool> fileCommandsEnabled() {
        const TSDIAppForm& f = *SDIAppForm;
        return {f.Preview1->isEnabled(), f.Edit43->isEnabled(),  f.Edit2->isEnabled(),
                f.Delete1->isEnabled(),  f.Rename1->isEnabled(), f.ToolButton6->isEnabled()};
    }
};

// Six trues, one for each command fileCommandsEnabled reports.
const std::vector<bool> allEnabled(6, true);

} // namespace

TEST_F(BrowseTest, ClickingAFileEnablesTheCommandsAndNamesItInTheCaption) {
    writeFile("a.cs");
    writeFile("b.cs");
    enterListing();
    ASSERT_EQ(list()->entries(), (Names{"a.cs", "b.cs"}));
    // No file is selected yet, so each of the six is off.
    EXPECT_EQ(fileCommandsEnabled(), std::vector<bool>(6, false));

    clickEntry(1);
    EXPECT_EQ(fileCommandsEnabled(), allEnabled);
    EXPECT_EQ(SDIAppForm->windowTitle(), QString::fromStdString("Quillfen - " + path("b.cs")));

    // Moving the selection by keyboard renames the caption just as a click does.
    QTest::keyClick(list(), Qt::Key_Up);
    EXPECT_EQ(SDIAppForm->windowTitle(), QString::fromStdString("Quillfen - " + path("a.cs")));
}

TEST_F(BrowseTest, TheCaptionShowsANameThatIsNotText) {
    // The name carries a byte that is not valid text, so only the caption's prefix is checked
    // while fileName must keep the exact bytes.
    const std::string name = "caf\xe9.cs";
    writeFile(name);
    enterListing();
    clickEntry(0);
    EXPECT_TRUE(
        SDIAppForm->windowTitle().startsWith("Quillfen - " + QString::fromStdString(root())));
    EXPECT_EQ(list()->fileName(), path(name));
    ::unlink(path(name).c_str()); // Qt's clean-up cannot name it
}

// Started in a game's folder deep in a Proton prefix, the tree pane shows the current row's
// picture and name, as the window sizes it on the way to the screen and maximises it.
TEST_F(BrowseTest, TheStartUpDirectorysRowIsInSightInTheTreePane) {
    // A deep path with spaces and parentheses; the tree has to scroll both ways to bring this row
    // into sight.
    const std::string base = "home/player/.local/share/Steam/steamapps/compatdata/2520/pfx/"
                             "drive_c/Program Files (x86)/Dynamix/Tribes/base";
    makeDir(base + "/Data");
    startIn(base);
    enterMainWindow();
    SDIAppForm->TabbedNotebook1->setCurrentIndex(0);
    int current = 0;
    // Finds the selected row, which must be the start-up directory.
    while (!tree()->row(current).selected)
        ++current;
    ASSERT_EQ(tree()->row(current).path, path(base));
    // The whole row rectangle, not just part of it, has to lie inside the viewport.
    const QRect row = tree()->rowRect(current);
    EXPECT_TRUE(tree()->viewport()->rect().contains(row))
        << row.x() << "," << row.y() << " " << row.width() << "x" << row.height() << " in "
        << tree()->viewport()->width() << "x" << tree()->viewport()->height();
}

TEST_F(BrowseTest, TheListFollowsTheTree) {
    writeFile("a.cs");
    writeFile("sub/s.cs");
    enterListing();
    clickEntry(0);
    // The new directory is built from the list's own, so it is root() + "/sub".
    qf::platform::guarded(
        [] { tree()->setDirectory(SDIAppForm->FileListBox1->directory() + "/sub"); });
    EXPECT_EQ(list()->directory(), path("sub"));
    EXPECT_EQ(list()->entries(), (Names{"s.cs"}));
    EXPECT_EQ(qf::host::currentDirectory(), path("sub"));
    // No entry selected after the switch, while the commands stay enabled and the caption
    // keeps the file last clicked.
    EXPECT_EQ(list()->fileName(), "");
    EXPECT_EQ(fileCommandsEnabled(), allEnabled);
    EXPECT_EQ(SDIAppForm->windowTitle(), QString::fromStdString("Quillfen - " + path("a.cs")));
}

TEST_F(BrowseTest, RefreshRereadsTheListAndKeepsTheCaption) {
    writeFile("a.cs");
    enterListing();
    clickEntry(0);
    writeFile("b.cs");
    // After the click, a.cs disappears and b.cs appears behind the list's back; only Refresh can
    // show it.
    std::filesystem::remove(path("a.cs"));
    SDIAppForm->Refresh1->trigger();
    EXPECT_EQ(list()->entries(), (Names{"b.cs"}));
    // The reread clears the selection; the caption and the enabled commands still keep the removed
    // a.cs.
    EXPECT_EQ(list()->fileName(), "");
    EXPECT_EQ(SDIAppForm->windowTitle(), QString::fromStdString("Quillfen - " + path("a.cs")));
    EXPECT_EQ(fileCommandsEnabled(), allEnabled);
}

TEST_F(BrowseTest, RefreshOfARemovedDirectoryShowsTheErrorAndKeepsTheList) {
    writeFile("sub/s.cs");
    enterListing();
    qf::platform::guarded([this] { tree()->setDirectory(path("sub")); });
    ASSERT_EQ(list()->entries(), (Names{"s.cs"}));
    // Moves the process out of sub before deleting it.
    ASSERT_EQ(::chdir(root().c_str()), 0);
    std::filesystem::remove_all(path("sub"));

    // Collects each message box that Refresh shows, answered as it appears.
    const auto boxes = answeringBoxes([] { SDIAppForm->Refresh1->trigger(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File not found.");
    EXPECT_EQ(boxes[0].title, "Quillfen");
    // A failed reread leaves the list's entries and directory as they were.
    EXPECT_EQ(list()->entries(), (Names{"s.cs"}));
    EXPECT_EQ(list()->directory(), path("sub"));
}

TEST_F(BrowseTest, ResizeFitsTheTreeAndTheListToTheNotebook) {
    enterListing();
    // The design height of the notebook.
    SDIAppForm->TabbedNotebook1->resize(229, 345);
    SDIAppForm->FormResize();
    // With the notebook 345 high, the tree is 345 - 52 = 293 and the list 345 - 30 = 315, the same
    // rule the loop checks.
    EXPECT_EQ(tree()->height(), 293);
    EXPECT_EQ(list()->height(), 315);

    // Every resize of the window, the maximising at the start included, keeps the rule; widths
    // and positions stay.
    for (const QSize size : {QSize(640, 480), QSize(800, 700)}) {
        // Restores the window first, as it starts maximised, so that the resize can take effect.
        SDIAppForm->showNormal();
        SDIAppForm->resize(size);
        // The window system applies the size later, so this waits for it.
        QTRY_COMPARE(SDIAppForm->size(), size);
        const int notebook = SDIAppForm->TabbedNotebook1->height();
        // For a notebook 400 high: the tree at (0, 24) is 221 by 348, the list at (0, 4) is 221 by
        // 370.
        EXPECT_EQ(tree()->geometry(), QRect(0, 24, 221, notebook - 52)) << notebook;
        EXPECT_EQ(list()->geometry(), QRect(0, 4, 221, notebook - 30)) << notebook;
    }
}
