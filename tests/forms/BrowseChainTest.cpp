// The whole browser chain as a user drives it: pick a drive, select a directory, click a file.
#include "forms/Sdimain.h"
#include "host/Directory.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/DriveComboBox.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/FixtureDrives.h"
#include "platform/controls/TabbedNotebook.h"
#include "support/windowset/WindowSetFixture.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

namespace {

using Names = std::vector<std::string>;

// Adds two helpers that find and click tree rows by directory path; the tree, list, paths and
// start-up steps come from WindowSetTest.
class BrowseChain : public qf::test::WindowSetTest {
protected:
    // Scans the rows the tree holds now for an exact path match and returns its index, or -1 when
    // the directory is not among them, as for a child of a row not yet opened.
    static int rowOf(const std::string& dir) {
        const auto rows = tree()->rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].path == dir)
                return static_cast<int>(i);
        return -1;
    }
    static void clickRow(int row) {
        using qf::platform::DirectoryOutline;
        // Aims 40 px in, at the vertical middle of the row: with rowHeight h, row 2 is hit at 2h +
        // h/2, inside the row even when h/2 rounds down.
        const QPoint at(40, row * DirectoryOutline::rowHeight + DirectoryOutline::rowHeight / 2);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(BrowseChain, PickADriveSelectADirectoryClickAFile) {
    makeDir("Data");
    makeDir("game/base/missions");
    writeFile("game/base/missions/raid.cs");
    writeFile("game/base/missions/notes.txt");
    writeFile("game/base/top.vol");
    // The game folder is offered as a drive, which the combo box lists after "/", where it starts.
    const qf::test::FixtureDrives drives({path("game")});
    startIn();
    enterMainWindow();
    ASSERT_EQ(SDIAppForm->DriveComboBox1->drive(), "/");

    // The game's drive is the entry after "/"; the arrow key picks it.
    SDIAppForm->DriveComboBox1->setFocus();
    // A single arrow key changes the drive, and the checks below show the change reaching the
    // combo box, the tree, the list and the process's current directory at once.
    QTest::keyClick(SDIAppForm->DriveComboBox1, Qt::Key_Down);
    EXPECT_EQ(SDIAppForm->DriveComboBox1->drive(), path("game"));
    EXPECT_EQ(tree()->drive(), path("game"));
    EXPECT_EQ(tree()->directory(), path("game"));
    EXPECT_EQ(tree()->rows().size(), 1u) << "only the root, not read yet";
    EXPECT_EQ(list()->directory(), path("game"));
    EXPECT_EQ(qf::host::currentDirectory(), path("game"));
    EXPECT_TRUE(list()->entries().empty());

    // Double-click the root to open it, then a click on "base" selects it.
    using qf::platform::DirectoryOutline;
    // Opening row 0, the root, reads its children; without this rowOf finds no "base" row and the
    // assertion below stops the test.
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {},
                       QPoint(40, DirectoryOutline::rowHeight / 2));
    ASSERT_GE(rowOf(path("game/base")), 0);
    clickRow(rowOf(path("game/base")));
    EXPECT_EQ(tree()->directory(), path("game/base"));
    // The list shows only top.vol, not the missions folder beside it.
    EXPECT_EQ(list()->entries(), Names{"top.vol"});
    EXPECT_EQ(qf::host::currentDirectory(), path("game/base"));

    // With the keyboard into the subdirectory: "+" opens it, the arrow moves down.
    tree()->setFocus();
    QTest::keyClick(tree(), Qt::Key_Plus);
    QTest::keyClick(tree(), Qt::Key_Down);
    EXPECT_EQ(tree()->directory(), path("game/base/missions"));
    // notes.txt lies in the same folder but does not appear in the list; only raid.cs does.
    EXPECT_EQ(list()->entries(), Names{"raid.cs"});
    EXPECT_EQ(qf::host::currentDirectory(), path("game/base/missions"));

    // raid.cs is the only entry, so index 0 selects it.
    clickEntry(0);
    EXPECT_EQ(SDIAppForm->windowTitle(),
              QString::fromStdString("Quillfen - " + path("game/base/missions/raid.cs")));
    for (QAction* item :
         {SDIAppForm->Preview1, SDIAppForm->Edit2, SDIAppForm->Delete1, SDIAppForm->Rename1})
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    EXPECT_TRUE(SDIAppForm->Edit43->isEnabled());
    EXPECT_TRUE(SDIAppForm->ToolButton6->isEnabled());
    // Selecting a file leaves the process's current directory where the tree put it.
    EXPECT_EQ(qf::host::currentDirectory(), path("game/base/missions"));
}

} // namespace
