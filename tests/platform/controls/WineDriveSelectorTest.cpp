/*
 * Checks that the drive combo box and the directory outline handle Wine prefix drives when they
 * are wired together through onChange. SetUp builds a fake home in the temporary directory,
 * installs a Tribes game inside the .wine prefix, and swaps in the fake's drive host. TearDown
 * puts the system's drive host back. Each test calls start() before anything else, because the box
 * takes its first entry from the current directory at construction. pick() stands in for a user's
 * choice and reaches the tree only through onChange.
 */
#include "host/Directory.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/DriveComboBox.h"
#include "platform/pictures/FileSystemPictures.h"
#include "support/FakeWineHome.h"
#include "support/Modal.h"
#include "support/TempDir.h"

#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace qf::platform;
using namespace qf::host;

namespace {

// The selector and the tree bound as the main window binds them, over a home with Wine, Proton,
// Lutris and Bottles prefixes.
class WineDriveSelectorTest : public qf::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The root is made canonical so that the fake's paths are in the same resolved form as the
        // strings compared exactly below.
        fake =
            std::make_unique<qf::test::FakeWineHome>(std::filesystem::canonical(root()).string());
        fake->installTribes(".wine/drive_c/Dynamix/Tribes");
        // This must be in place before start(), so that the box lists the fake's prefixes rather
        // than the machine's mounts.
        setDriveHost(fake->driveHost());
    }
    void TearDown() override {
        // Without this, later tests would still see the fake's mounts.
        setDriveHost(systemDriveHost());
        TempDirTest::TearDown();
    }

    void start(const std::string& directory) {
        // The box is built after this call because it chooses its starting entry from the current
        // directory, as the first test shows.
        setCurrentDirectory(directory);
        box = std::make_unique<DriveComboBox>();
        tree = std::make_unique<DirectoryOutline>();
        // This is the only link from the box to the tree, so without it no pick would move the
        // tree.
        box->onChange = [this] { tree->setDrive(box->drive()); };
    }
    // Scans every entry and returns the first whose text matches, or -1 when none does.
    int indexOf(const QString& text) const {
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i) == text)
                return i;
        return -1;
    }
    void pick(const QString& text) {
        const int index = indexOf(text);
        // An ASSERT inside a helper ends only the helper, so a failed look-up skips the pick but
        // the test goes on.
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // Qt does not emit activated for setCurrentIndex, so it is emitted by hand to act as a
        // user's choice.
        emit box->activated(index);
    }
    std::vector<std::string> treeNames() const {
        std::vector<std::string> names;
        for (const auto& row : tree->rows())
            names.push_back(std::string(static_cast<std::size_t>(row.depth) * 2, ' ') + row.name);
        return names;
    }

    std::unique_ptr<qf::test::FakeWineHome> fake;
    std::unique_ptr<DriveComboBox> box;
    std::unique_ptr<DirectoryOutline> tree;
};

} // namespace

TEST_F(WineDriveSelectorTest, StartInsideAPrefixStartsOnItsCDriveWithTheTreeDownToBase) {
    const std::string base = fake->wineC() + "/Dynamix/Tribes/base";
    start(base);
    EXPECT_EQ(box->currentText(), QStringLiteral("C: [~/.wine]"));
    EXPECT_EQ(box->drive(), fake->wineC());
    EXPECT_EQ(tree->drive(), fake->wineC());
    EXPECT_EQ(tree->directory(), base);
    const auto names = treeNames();
    // The root is the C: drive, not "/".
    EXPECT_EQ(names, (std::vector<std::string>{fake->wineC(), "  Dynamix", "    Tribes",
                                               "      base", "  windows"}));
    // Rows count from 0 (drive, Dynamix, Tribes, base), so row 3 is the starting directory.
    EXPECT_TRUE(tree->row(3).selected);
    // Every entry of a prefix's letters has the hard-disk picture.
    const int c = indexOf(QStringLiteral("C: [Portal 2]"));
    ASSERT_GE(c, 0);
    EXPECT_EQ(box->itemIcon(c).pixmap(16).toImage(),
              QIcon(drivePicture(DriveType::Fixed)).pixmap(16).toImage());
}

TEST_F(WineDriveSelectorTest, PickingAPrefixDriveShowsItsFoldersLikeAnyDrive) {
    start(fake->home());
    // The home lies inside no prefix, so the box starts on "/".
    EXPECT_EQ(box->currentText(), QStringLiteral("/ []"));

    pick(QStringLiteral("C: [Portal 2]"));
    EXPECT_EQ(tree->drive(), fake->protonC());
    EXPECT_EQ(tree->directory(), fake->protonC());
    EXPECT_EQ(currentDirectory(), fake->protonC());
    // A drive that has just been picked shows only its root row.
    EXPECT_EQ(treeNames(), std::vector<std::string>{fake->protonC()});

    // A folder chosen in the tree keeps the tree on the prefix's drive.
    pick(QStringLiteral("C: [~/Games/tribes]"));
    tree->setDirectory(fake->at("Games/tribes/drive_c/windows"));
    EXPECT_EQ(tree->drive(), fake->at("Games/tribes/drive_c"));
    EXPECT_EQ(currentDirectory(), fake->at("Games/tribes/drive_c/windows"));

    pick(QStringLiteral("/ []"));
    EXPECT_EQ(tree->drive(), "/");
    EXPECT_EQ(currentDirectory(), "/");
}

TEST_F(WineDriveSelectorTest, AGoneCDriveFailsLikeAGoneVolume) {
    start(fake->home());
    // The list was made at start, while the prefix was there.
    std::filesystem::remove_all(fake->at(".PlayOnLinux/wineprefix/Tribes"));
    // Gathers the message boxes raised while the pick runs.
    auto boxes = qf::test::answeringBoxes(
        [&] { pick(QStringLiteral("C: [~/.PlayOnLinux/wineprefix/Tribes]")); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Invalid filename."));
    EXPECT_EQ(tree->directory(), fake->home()) << "the tree keeps its nodes and directory";

    // A valid pick still works after the failed one.
    pick(QStringLiteral("C: [~/.wine]"));
    EXPECT_EQ(tree->directory(), fake->wineC());
}
