#include "platform/controls/DirectoryOutline.h"

#include "host/Directory.h"
#include "host/IoError.h"
#include "platform/controls/FixtureDrives.h"
#include "platform/text/DisplayText.h"
#include "support/IoErrors.h"
#include "support/Modal.h"
#include "support/TempDir.h"

#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace qf::platform;
using namespace qf::host;
namespace fs = std::filesystem;

namespace {

// The test's directory holds two drives, d1 and d2; the tree starts wherever the test stands.
class DirectoryOutlineTest : public qf::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        makeDir("d1");
        makeDir("d2");
        drives_ = std::make_unique<qf::test::FixtureDrives>(
            std::vector<std::string>{path("d1"), path("d2")});
    }
    void TearDown() override {
        tree_.reset();
        drives_.reset();
        // The temporary directory's own clean-up cannot name a directory that is not UTF-8.
        std::error_code ignored;
        fs::remove_all(root(), ignored);
        TempDirTest::TearDown();
    }

    DirectoryOutline& treeAt(const std::string& relative) {
        setCurrentDirectory(path(relative));
        tree_ = std::make_unique<DirectoryOutline>();
        tree_->resize(221, 289);
        tree_->onChange = [this] { ++changes_; };
        return *tree_;
    }

    // The rows' paths relative to the test's directory.
    std::vector<std::string> shown() const {
        std::vector<std::string> paths;
        for (const auto& row : tree_->rows())
            paths.push_back(row.path.substr(root().size() + 1));
        return paths;
    }
    const DirectoryOutline::Row& rowOf(const std::string& relative) const {
        rows_ = tree_->rows();
        for (const auto& row : rows_)
            if (row.path == path(relative))
                return row;
        throw std::runtime_error("no row " + relative);
    }
    int rowIndex(const std::string& relative) const {
        const auto rows = tree_->rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].path == path(relative))
                return static_cast<int>(i);
        return -1;
    }
    QPoint pointOfRow(int row) const {
        return {40, row * DirectoryOutline::rowHeight + DirectoryOutline::rowHeight / 2};
    }
    void key(Qt::Key k) { QTest::keyClick(tree_.get(), k); }
    void click(const std::string& relative) {
        QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, pointOfRow(rowIndex(relative)));
    }

    std::unique_ptr<qf::test::FixtureDrives> drives_;
    std::unique_ptr<DirectoryOutline> tree_;
    mutable std::vector<DirectoryOutline::Row> rows_;
    int changes_ = 0;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(DirectoryOutlineTest, ShowsOnlyVisibleSubdirectoriesInByteOrder) {
    for (const char* name : {"d1/alpha", "d1/Zeta", "d1/Beta/inner", "d1/.git", "d1/caf\xe9"})
        makeDir(name);
    writeFile("d1/file.txt");
    fs::create_directory_symlink(path("d1/alpha"), path("d1/linked"));
    fs::create_symlink(path("d1/missing"), path("d1/dangling"));
    ASSERT_EQ(::mkfifo(path("d1/pipe").c_str(), 0600), 0);

    auto& tree = treeAt("d1");
    // A root directory is the root node itself, collapsed and not read yet.
    EXPECT_EQ(shown(), (Strings{"d1"}));
    EXPECT_EQ(rowOf("d1").picture, FolderPicture::Leaf);
    EXPECT_TRUE(rowOf("d1").selected);
    EXPECT_EQ(tree.directory(), path("d1"));

    key(Qt::Key_Plus);
    EXPECT_EQ(shown(),
              (Strings{"d1", "d1/Beta", "d1/Zeta", "d1/alpha", "d1/caf\xe9", "d1/linked"}));
    EXPECT_EQ(rowOf("d1").picture, FolderPicture::Open);
    EXPECT_EQ(rowOf("d1/Beta").picture, FolderPicture::Leaf) << "not read yet";
    EXPECT_EQ(changes_, 0) << "expanding reports nothing";

    // Names stay bytes: the one that is not UTF-8 becomes current exactly.
    click("d1/caf\xe9");
    EXPECT_EQ(currentDirectory(), path("d1/caf\xe9"));
    EXPECT_EQ(tree.directory(), path("d1/caf\xe9"));
}

TEST_F(DirectoryOutlineTest, StartsExpandedDownToTheCurrentDirectory) {
    for (const char* name : {"d1/a/b/c", "d1/a/b2", "d1/x"})
        makeDir(name);
    auto& tree = treeAt("d1/a/b");
    EXPECT_EQ(tree.drive(), path("d1"));
    EXPECT_EQ(tree.directory(), path("d1/a/b"));
    EXPECT_EQ(shown(), (Strings{"d1", "d1/a", "d1/a/b", "d1/a/b2", "d1/x"}));
    EXPECT_TRUE(rowOf("d1/a/b").selected);
    EXPECT_EQ(rowOf("d1/a/b").picture, FolderPicture::Leaf) << "the directory itself is not read";
}

TEST_F(DirectoryOutlineTest, WalksThroughHiddenNamesToTheCurrentDirectory) {
    for (const char* name : {"d1/.wine/drive_c/Games", "d1/.wine/.cache", "d1/app", "d1/Zoo"})
        makeDir(name);
    auto& tree = treeAt("d1/.wine/drive_c");
    EXPECT_EQ(tree.directory(), path("d1/.wine/drive_c"));
    EXPECT_EQ(shown(), (Strings{"d1", "d1/.wine", "d1/.wine/drive_c", "d1/Zoo", "d1/app"}));
    EXPECT_TRUE(rowOf("d1/.wine/drive_c").selected);

    key(Qt::Key_Plus);
    EXPECT_EQ(shown(), (Strings{"d1", "d1/.wine", "d1/.wine/drive_c", "d1/.wine/drive_c/Games",
                                "d1/Zoo", "d1/app"}));
    EXPECT_EQ(changes_, 0);
}

TEST_F(DirectoryOutlineTest, ArrowKeysMakeEachDirectoryCurrentAndReportIt) {
    makeDir("d1/a/b/c");
    makeDir("d1/z");
    auto& tree = treeAt("d1");
    key(Qt::Key_Asterisk);
    ASSERT_EQ(shown(), (Strings{"d1", "d1/a", "d1/a/b", "d1/a/b/c", "d1/z"}));

    const std::vector<std::pair<Qt::Key, std::string>> steps = {
        {Qt::Key_Down, "d1/a"}, {Qt::Key_Down, "d1/a/b"}, {Qt::Key_Down, "d1/a/b/c"},
        {Qt::Key_Down, "d1/z"}, {Qt::Key_Up, "d1/a/b/c"}, {Qt::Key_Home, "d1"},
        {Qt::Key_End, "d1/z"},  {Qt::Key_PageUp, "d1"},   {Qt::Key_PageDown, "d1/z"},
    };
    int expectedChanges = 0;
    for (const auto& [k, target] : steps) {
        key(k);
        ++expectedChanges;
        EXPECT_EQ(tree.directory(), path(target)) << target;
        EXPECT_EQ(currentDirectory(), path(target)) << target;
        EXPECT_EQ(changes_, expectedChanges) << target;
        EXPECT_TRUE(rowOf(target).selected) << target;
    }
    // Already at the bottom: no move, nothing reported.
    key(Qt::Key_Down);
    EXPECT_EQ(changes_, expectedChanges);
}

// A game in a Proton prefix lies fourteen folders below the root, with folders sorted before the
// way down at one level: the current row starts out right of the tree's edge and below its bottom.
// Whatever brings a row there by the program or by keys brings its picture and name into
// view, as much of the name as fits from its picture on; a click leaves the view alone.
TEST_F(DirectoryOutlineTest, TheCurrentRowComesIntoViewWithItsName) {
    const std::string prefix = "home/player/.local/share/Steam/steamapps/compatdata";
    const std::string game = prefix + "/2520/pfx/drive_c/Program Files (x86)/Dynamix/Tribes/base";
    for (int id = 1000; id < 1012; ++id)
        makeDir("d1/" + prefix + "/" + std::to_string(id));
    makeDir("d1/" + game);
    makeDir("d1/zz " + std::string(60, 'w')); // wider than the tree
    // The picture whole, and the name whole or cut by the right edge only when the picture
    // stands at the left edge (nearer to it than a level's indent).
    const auto inView = [this](int index) {
        const QRect row = tree_->rowRect(index);
        const QRect view = tree_->viewport()->rect();
        return row.top() >= 0 && row.bottom() <= view.bottom() && row.left() >= 0 &&
               (row.right() <= view.right() || row.left() < 16);
    };
    const auto selectedRow = [this] {
        return rowIndex(tree_->directory().substr(root().size() + 1));
    };
    // The user scrolls back to the top left corner, as far from a deep row as can be.
    const auto scrollHome = [this] {
        tree_->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        tree_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    };

    auto& tree = treeAt("d1/" + game); // made at its default size, then sized as a window does
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    ASSERT_EQ(selectedRow(), 26);
    EXPECT_TRUE(inView(selectedRow())) << "at start-up";
    tree.resize(180, 200);
    EXPECT_TRUE(inView(selectedRow())) << "followed through a resize before any scrolling";

    for (const Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End}) {
        if (k != Qt::Key_Home)
            scrollHome();
        else
            tree.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        key(k);
        EXPECT_TRUE(inView(selectedRow())) << QTest::toString(k);
    }
    EXPECT_EQ(tree.directory(), path("d1/zz " + std::string(60, 'w')));
    EXPECT_GT(tree.rowRect(selectedRow()).width(), tree.viewport()->width());

    // Scrolled by hand, the view stays where the user put it when the tree is resized.
    scrollHome();
    tree.resize(200, 200);
    EXPECT_EQ(tree.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(tree.verticalScrollBar()->value(), 0);

    // A click on a row only partly in sight keeps the name under the pointer.
    key(Qt::Key_Home);
    tree.horizontalScrollBar()->setValue(40);
    click("d1/home");
    EXPECT_EQ(tree.directory(), path("d1/home"));
    EXPECT_EQ(tree.horizontalScrollBar()->value(), 40);

    tree.setDrive(path("d2"));
    EXPECT_TRUE(inView(0)) << "a drive picked";
    EXPECT_EQ(tree.horizontalScrollBar()->value(), 0);
}

TEST_F(DirectoryOutlineTest, ClickSelectsOnReleaseAndDoubleClickToggles) {
    makeDir("d1/a/inner");
    makeDir("d1/b");
    auto& tree = treeAt("d1");
    key(Qt::Key_Plus);

    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, pointOfRow(rowIndex("d1/a")));
    EXPECT_EQ(tree.directory(), path("d1")) << "nothing happens before the button comes up";
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, pointOfRow(rowIndex("d1/a")));
    EXPECT_EQ(tree.directory(), path("d1/a"));
    EXPECT_EQ(changes_, 1);

    click("d1/a");
    EXPECT_EQ(changes_, 1) << "the current directory clicked again changes nothing";

    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, pointOfRow(rowIndex("d1/a")));
    EXPECT_EQ(shown(), (Strings{"d1", "d1/a", "d1/a/inner", "d1/b"}));
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, pointOfRow(rowIndex("d1/a")));
    EXPECT_EQ(shown(), (Strings{"d1", "d1/a", "d1/b"}));
    EXPECT_EQ(rowOf("d1/a").picture, FolderPicture::Closed);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(tree.directory(), path("d1/a"));
}

TEST_F(DirectoryOutlineTest, EnterTogglesAndMinusCollapsesEverythingBelow) {
    makeDir("d1/a/b/c");
    auto& tree = treeAt("d1");
    key(Qt::Key_Asterisk);
    ASSERT_EQ(shown(), (Strings{"d1", "d1/a", "d1/a/b", "d1/a/b/c"}));
    key(Qt::Key_Down); // d1/a
    key(Qt::Key_Down); // d1/a/b
    key(Qt::Key_Home);
    const int changes = changes_;

    key(Qt::Key_Minus);
    EXPECT_EQ(shown(), (Strings{"d1"}));
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), (Strings{"d1", "d1/a"}));
    EXPECT_EQ(rowOf("d1/a").picture, FolderPicture::Closed) << "collapsed with the root";
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), (Strings{"d1"}));
    EXPECT_EQ(rowOf("d1").picture, FolderPicture::Closed);
    EXPECT_EQ(changes_, changes);
    EXPECT_EQ(tree.directory(), path("d1"));
}

TEST_F(DirectoryOutlineTest, StarReadsEveryLevelAndFollowsNoLinkLoop) {
    for (const char* name : {"d1/a/b", "d1/a/c/deep/deeper", "d1/e"})
        makeDir(name);
    fs::create_directory_symlink("..", path("d1/a/b/up"));              // to d1/a, an ancestor
    fs::create_directory_symlink("../../e", path("d1/a/c/to_e"));       // a second way to d1/e
    fs::create_directory_symlink("../../..", path("d1/a/c/deep/root")); // to d1, the root
    auto& tree = treeAt("d1");

    key(Qt::Key_Asterisk);
    EXPECT_EQ(shown(), (Strings{"d1", "d1/a", "d1/a/b", "d1/a/b/up", "d1/a/c", "d1/a/c/deep",
                                "d1/a/c/deep/deeper", "d1/a/c/deep/root", "d1/a/c/to_e", "d1/e"}));
    EXPECT_EQ(rowOf("d1/a/b/up").picture, FolderPicture::Leaf);
    EXPECT_EQ(rowOf("d1/a/c/deep/root").picture, FolderPicture::Leaf);
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(tree.directory(), path("d1"));

    // A loop node can still be opened by hand, one level at a time.
    click("d1/a/b/up");
    key(Qt::Key_Plus);
    EXPECT_EQ(rowIndex("d1/a/b/up/b"), rowIndex("d1/a/b/up") + 1);
}

TEST_F(DirectoryOutlineTest, LevelsAreReadOnceUntilTheDriveChanges) {
    makeDir("d1/a");
    auto& tree = treeAt("d1");
    key(Qt::Key_Plus);
    makeDir("d1/b");
    makeDir("d1/a/new");
    tree.refresh();
    tree.paintPending();
    key(Qt::Key_Minus);
    key(Qt::Key_Plus);
    key(Qt::Key_Asterisk);
    EXPECT_EQ(shown(), (Strings{"d1", "d1/a", "d1/a/new"})) << "d1 was read before b was made";

    tree.setDrive(path("d2"));
    EXPECT_EQ(shown(), (Strings{"d2"}));
    EXPECT_EQ(rowOf("d2").picture, FolderPicture::Leaf);
    tree.setDrive(path("d1"));
    key(Qt::Key_Plus);
    EXPECT_EQ(shown(), (Strings{"d1", "d1/a", "d1/b"}));
}

TEST_F(DirectoryOutlineTest, SetDriveMakesTheRootCurrentAndReportsOnce) {
    makeDir("d1/a");
    makeDir("d2/sub");
    auto& tree = treeAt("d1/a");

    tree.setDrive(path("d1"));
    EXPECT_EQ(changes_, 0) << "the drive already shown";
    EXPECT_EQ(currentDirectory(), path("d1/a"));

    tree.setDrive(path("d2"));
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(tree.drive(), path("d2"));
    EXPECT_EQ(tree.directory(), path("d2"));
    EXPECT_EQ(currentDirectory(), path("d2"));
    EXPECT_EQ(shown(), (Strings{"d2"}));

    tree.setDrive("not a root");
    EXPECT_EQ(tree.drive(), path("d2"));
    EXPECT_EQ(changes_, 1);
}

TEST_F(DirectoryOutlineTest, FailedDriveChangeKeepsTheNodes) {
    makeDir("d1/a");
    auto& tree = treeAt("d1/a");
    const Strings before = shown();
    const std::string gone = path("gone");

    qf::test::expectIoError([&] { tree.setDrive(gone); }, 2);
    EXPECT_EQ(tree.drive(), gone);
    EXPECT_EQ(tree.directory(), path("d1/a"));
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(currentDirectory(), path("d1/a"));

    EXPECT_NO_THROW(tree.setDrive(gone)) << "the same drive again does nothing";
    tree.setDrive(path("d2"));
    EXPECT_EQ(shown(), (Strings{"d2"}));
    EXPECT_EQ(changes_, 1);
}

TEST_F(DirectoryOutlineTest, SelectingAVanishedDirectoryShowsTheErrorAndReportsNothing) {
    makeDir("d1/a");
    makeDir("d1/b");
    auto& tree = treeAt("d1");
    key(Qt::Key_Plus);
    fs::remove(path("d1/b"));

    const auto boxes = qf::test::answeringBoxes([&] { click("d1/b"); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("File not found."));
    EXPECT_EQ(tree.directory(), path("d1/b")) << "the tree has taken the path already";
    EXPECT_EQ(currentDirectory(), path("d1"));
    EXPECT_EQ(changes_, 0);
}

TEST_F(DirectoryOutlineTest, SetDirectoryTakesRelativeAndTrailingSlashForms) {
    makeDir("d1/a/b");
    auto& tree = treeAt("d1/a");
    tree.setDirectory("b/");
    EXPECT_EQ(tree.directory(), path("d1/a/b"));
    EXPECT_EQ(changes_, 1);
    tree.setDirectory(path("d1/a/b/../b/."));
    EXPECT_EQ(changes_, 1) << "the same directory";
    tree.setDirectory(path("d1") + "/");
    EXPECT_EQ(tree.directory(), path("d1"));
    EXPECT_TRUE(rowOf("d1").selected) << "a root is walked to again";
    EXPECT_EQ(changes_, 2);
}

// On Linux a tree can hold the mount point of another drive. Choosing a directory there shows
// that drive's tree and keeps the directory chosen.
TEST_F(DirectoryOutlineTest, DirectoryOnAnotherDriveShowsThatDrive) {
    makeDir("d1/mounted/sub");
    drives_.reset();
    drives_ = std::make_unique<qf::test::FixtureDrives>(
        std::vector<std::string>{path("d1"), path("d2"), path("d1/mounted")});
    auto& tree = treeAt("d1");
    key(Qt::Key_Asterisk);
    click("d1/mounted/sub");
    EXPECT_EQ(tree.drive(), path("d1/mounted"));
    EXPECT_EQ(tree.directory(), path("d1/mounted/sub"));
    EXPECT_EQ(currentDirectory(), path("d1/mounted/sub"));
    EXPECT_EQ(shown(), (Strings{"d1/mounted", "d1/mounted/sub"}));
    EXPECT_TRUE(rowOf("d1/mounted/sub").selected);
    EXPECT_EQ(changes_, 1);
}

TEST(TreePictures, LeafIsAFourteenPixelFolderOnATransparentBackground) {
    const QImage leaf = folderPicture(FolderPicture::Leaf).toImage();
    ASSERT_EQ(leaf.size(), QSize(14, 14));
    EXPECT_EQ(qAlpha(leaf.pixel(0, 13)), 0) << "the purple background is see-through";
    EXPECT_EQ(qAlpha(leaf.pixel(0, 5)), 255) << "the black outline is drawn";
    for (const auto kind : {FolderPicture::Open, FolderPicture::Closed})
        EXPECT_EQ(folderPicture(kind).size(), QSize(16, 16));
}

TEST_F(DirectoryOutlineTest, NewFontRemeasuresTheNames) {
    makeDir("d1/" + std::string(40, 'w'));
    auto& tree = treeAt("d1");
    key(Qt::Key_Plus);
    const int narrow = tree.horizontalScrollBar()->maximum();
    QFont large = tree.font();
    large.setPixelSize(30);
    tree.setFont(large);
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), narrow);
}

namespace {

std::size_t openDescriptors() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

} // namespace

// The walk holds each level open while it enters the children from it, but only so many levels
// deep; the ones below are opened by their paths. All are read, and every descriptor is given
// back.
TEST_F(DirectoryOutlineTest, StarReadsAChainDeeperThanItHoldsOpen) {
    std::string chain = "d1";
    for (int i = 0; i < 100; ++i)
        chain += "/n";
    makeDir(chain);
    makeDir("d1/n/side");
    treeAt("d1");
    const std::size_t before = openDescriptors();
    key(Qt::Key_Asterisk);
    EXPECT_EQ(openDescriptors(), before);
    const auto rows = shown();
    ASSERT_EQ(rows.size(), 102u);
    EXPECT_EQ(rows.back(), "d1/n/side");
    EXPECT_EQ(rows[100], chain);
    EXPECT_EQ(rowOf(chain).picture, FolderPicture::Leaf);
}

TEST_F(DirectoryOutlineTest, StarShowsALevelThatCannotBeReadAsEmpty) {
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    makeDir("d1/locked/inner");
    makeDir("d1/open/inner");
    makeDir("d1/unlisted/inner");
    ASSERT_EQ(::chmod(path("d1/locked").c_str(), 0), 0);
    ASSERT_EQ(::chmod(path("d1/unlisted").c_str(), 0111), 0);
    treeAt("d1");
    key(Qt::Key_Asterisk);
    EXPECT_EQ(shown(), (Strings{"d1", "d1/locked", "d1/open", "d1/open/inner", "d1/unlisted"}));
    EXPECT_EQ(rowOf("d1/locked").picture, FolderPicture::Leaf);
    EXPECT_EQ(rowOf("d1/unlisted").picture, FolderPicture::Leaf);
}

// The sideways range is sized from the names' bytes, without laying out the rows out of sight;
// a row drawn wider than its estimate widens it.
TEST_F(DirectoryOutlineTest, SidewaysRangeReachesTheEndOfLongNames) {
    for (int i = 0; i < 100; ++i)
        makeDir("d1/a" + std::to_string(100 + i));
    const std::string wide = "y" + std::string(80, 'w');
    const std::string unreadable =
        "z" + std::string(80, '\xa9'); // not UTF-8: shown as 80 copyright signs
    makeDir("d1/" + wide);
    makeDir("d1/" + unreadable);
    auto& tree = treeAt("d1");
    const auto reaches = [&](const std::string& name) {
        return tree.horizontalScrollBar()->maximum() + tree.viewport()->width() >=
               tree.fontMetrics().horizontalAdvance(toDisplay(name));
    };
    key(Qt::Key_Plus);
    tree.viewport()->grab();
    EXPECT_GT(rowIndex("d1/" + wide), tree.viewport()->height() / DirectoryOutline::rowHeight);
    EXPECT_TRUE(reaches(wide)) << "a name out of sight counts";

    key(Qt::Key_End); // the last row comes into view and is drawn
    tree.viewport()->grab();
    EXPECT_TRUE(reaches(unreadable)) << "a drawn row is measured as drawn";
}
