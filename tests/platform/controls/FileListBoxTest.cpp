/*
 * Checks the file list box, which lists the regular files of one directory that match a
 * semicolon-separated mask and sorts them ignoring case. fileName joins the list's directory with
 * the selected name. setFileName switches the list and the process's current directory together,
 * and leaves both as they were when the switch fails. Selections made by the user's clicks and
 * keys are reported through onClick and onDblClick, but the program's own re-reads are not. An
 * exception from a callback is shown in an error box. WaitCursor puts the normal pointer back
 * however its scope ends.
 */
#include "platform/controls/FileListBox.h"

#include "host/Directory.h"
#include "host/FileMatch.h"
#include "host/IoError.h"
#include "platform/controls/FileListModel.h"
#include "platform/window/WaitCursor.h"
#include "support/HandMouse.h"
#include "support/IoErrors.h"
#include "support/Modal.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QTest>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace qf::platform;
using namespace qf::host;
using qf::test::TempDirTest;
using Names = std::vector<std::string>;

namespace {

// Helpers shared by the tests below. Each test builds its files under root() before calling
// listIn.
class FileListBoxTest : public TempDirTest {
protected:
    // A list made in an empty scratch directory, then switched to root()/relative.
    std::unique_ptr<FileListBox> listIn(const std::string& relative = {}) {
        // The list is made in an empty scratch directory, so its first read finds nothing. The
        // setFileName that follows is what the test then observes. An empty relative path means
        // root() itself.
        makeDir("scratch");
        setCurrentDirectory(path("scratch"));
        auto list = std::make_unique<FileListBox>();
        list->setFileName(relative.empty() ? root() : path(relative));
        return list;
    }

    static void select(FileListBox& list, int row) {
        // ClearAndSelect replaces any earlier selection, so exactly one row ends up selected.
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect);
    }

    static QPoint centreOf(FileListBox& list, int row) {
        return list.visualRect(list.model()->index(row, 0)).center();
    }

    static void showAndWait(FileListBox& list) {
        // The list must be sized and exposed before visualRect gives real positions, so that
        // clicks at a row's centre land on that row.
        list.resize(221, 309);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
};

} // namespace

TEST_F(FileListBoxTest, ListsTheCurrentDirectoryWithTheDesignMaskWhenMade) {
    for (const char* name : {"a.cs", "b.txt", "c.vol", "d.dat"})
        writeFile(name);
    setCurrentDirectory(root());
    FileListBox list;
    EXPECT_EQ(list.directory(), root());
    // The mask the list starts with leaves d.dat out. Nothing is selected after the first read, so
    // fileName is empty.
    EXPECT_EQ(list.mask(), "*.cs;*.txt;*.vol");
    EXPECT_EQ(list.entries(), (Names{"a.cs", "b.txt", "c.vol"}));
    EXPECT_EQ(list.fileName(), "");
}

TEST_F(FileListBoxTest, MasksTable) {
    for (const char* name : {"a.cs", "B.CS", "c.txt", "d.vol", ".hidden.cs", "ro.cs", " sp.cs"})
        writeFile(name);
    // The names probe case, a hidden name, a read-only file, a leading space, a directory,
    // symlinks to a file, to a directory and to nothing, and a FIFO.
    ASSERT_EQ(::chmod(path("ro.cs").c_str(), 0444), 0);
    makeDir("x.cs");
    writeFile("Data/e.dat");
    writeFile("Data/F.DAT");
    writeFile("Data/g.cs");
    ASSERT_EQ(::symlink("a.cs", path("link.cs").c_str()), 0);
    ASSERT_EQ(::symlink("x.cs", path("dirlink.cs").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", path("dangling.cs").c_str()), 0);
    ASSERT_EQ(::mkfifo(path("pipe.cs").c_str(), 0600), 0);

    // Only regular files count: a link to one (link.cs) is listed, while x.cs, dirlink.cs,
    // dangling.cs and pipe.cs are not. A leading dot hides .hidden.cs. " sp.cs" comes first
    // because a space sorts before letters.
    const Names allCs = {" sp.cs", "a.cs", "B.CS", "link.cs", "ro.cs"};
    // Each pattern is matched on its own and the results are merged, so a file that two patterns
    // match appears twice next to itself, as with "a.cs;*.*". Empty patterns left by a stray ';'
    // are skipped, and a mask with no patterns lists nothing. A leading space stays part of the
    // pattern. A directory part lists that subdirectory under the bare name. A missing
    // subdirectory adds nothing and raises no error. "Data/" has no name pattern and lists
    // nothing.
    const std::vector<std::pair<std::string, Names>> cases = {
        {"*.cs", allCs},
        {"*.CS", allCs},
        {"*.cs;", allCs},
        {";*.cs", allCs},
        {"*.cs;;*.vol", {" sp.cs", "a.cs", "B.CS", "d.vol", "link.cs", "ro.cs"}},
        {"a.cs;*.*", {" sp.cs", "a.cs", "a.cs", "B.CS", "c.txt", "d.vol", "link.cs", "ro.cs"}},
        {"*.cs;*.*",
         {" sp.cs", " sp.cs", "a.cs", "a.cs", "B.CS", "B.CS", "c.txt", "d.vol", "link.cs",
          "link.cs", "ro.cs", "ro.cs"}},
        {"", {}},
        {";", {}},
        {" *.cs", {" sp.cs"}},
        {"Data/*.dat", {"e.dat", "F.DAT"}},
        {"Data/*.dat;*.vol;Data/*.cs", {"d.vol", "e.dat", "F.DAT", "g.cs"}},
        {"Missing/*.dat;*.vol", {"d.vol"}},
        {"Data/", {}},
    };
    auto list = listIn();
    for (const auto& [mask, expected] : cases) {
        list->setMask(mask);
        EXPECT_EQ(list->entries(), expected) << "mask '" << mask << "'";
        // The mask is handed back exactly as it was given, with no trimming or case change.
        EXPECT_EQ(list->mask(), mask);
    }
}

TEST_F(FileListBoxTest, OrderIgnoresCaseAndKeepsEqualNamesTogether) {
    for (const char* name : {"b.cs", "A.cs", "a.cs", "_x.cs", "B1.cs", "a.CS", "[.cs", "z.cs"})
        writeFile(name);
    auto list = listIn();
    list->setMask("*.cs");
    // Folding to small letters puts '[' and '_' before the letters, as strcasecmp does.
    EXPECT_EQ(list->entries(),
              (Names{"[.cs", "_x.cs", "A.cs", "a.CS", "a.cs", "b.cs", "B1.cs", "z.cs"}));
    // "ab" sorts before "ABC" because a shorter prefix comes first. The comparison is false for
    // equal names, which std::sort needs. Names equal but for case, such as A.cs, a.CS and a.cs,
    // fall here in byte order. b.cs precedes B1.cs because '.' sorts before '1'.
    EXPECT_TRUE(lessIgnoringCase("a", "B"));
    EXPECT_TRUE(lessIgnoringCase("ab", "ABC"));
    EXPECT_FALSE(lessIgnoringCase("a", "a"));
}

TEST_F(FileListBoxTest, FileNameJoinsTheDirectoryAndTheSelectedName) {
    writeFile("sub/a.cs");
    writeFile("Data/e.dat");
    auto list = listIn("sub");
    // A read always leaves the selection empty.
    EXPECT_EQ(list->fileName(), "") << "nothing selected after a read";
    select(*list, 0);
    EXPECT_EQ(list->fileName(), path("sub/a.cs"));

    // A name found through a mask's directory part joins the list's own directory.
    list->setFileName(root());
    list->setMask("Data/*.dat");
    select(*list, 0);
    // The found name joins the list's own directory rather than Data, so the resulting path names
    // no existing file.
    EXPECT_EQ(list->fileName(), path("e.dat"));
    EXPECT_FALSE(fileExists(list->fileName()));

    // At the root the name follows the single '/' directly.
    list->setFileName("/");
    // The mask is written relative to "/" by dropping root()'s leading slash. The joined name then
    // carries one slash, not two.
    list->setMask(root().substr(1) + "/sub/a.cs");
    ASSERT_EQ(list->entries(), (Names{"a.cs"}));
    select(*list, 0);
    EXPECT_EQ(list->fileName(), "/a.cs");
}

TEST_F(FileListBoxTest, SwitchingMovesTheListAndTheCurrentDirectory) {
    writeFile("Foo/upper.cs");
    writeFile("foo/lower.cs");
    ASSERT_EQ(::symlink("Foo", path("link").c_str()), 0);
    auto list = listIn();

    list->setFileName(path("Foo"));
    EXPECT_EQ(list->directory(), path("Foo"));
    // A switch also makes the new directory the process's current directory.
    EXPECT_EQ(currentDirectory(), path("Foo"));
    EXPECT_EQ(list->entries(), (Names{"upper.cs"}));

    // Another letter case is another directory on Linux.
    list->setFileName(path("foo"));
    EXPECT_EQ(list->directory(), path("foo"));
    EXPECT_EQ(list->entries(), (Names{"lower.cs"}));

    // The directory is taken as the system reports it once current.
    list->setFileName(path("link"));
    // Going through the link lands in Foo, because the directory is read back from the system
    // after entering it.
    EXPECT_EQ(list->directory(), path("Foo"));

    // Relative paths are taken from the listed directory.
    list->setFileName("../foo");
    EXPECT_EQ(list->directory(), path("foo"));
}

TEST_F(FileListBoxTest, SwitchingToTheListedDirectoryOrToNothingChangesNothing) {
    writeFile("a.cs");
    writeFile("b.cs");
    auto list = listIn();
    select(*list, 1);
    writeFile("c.cs"); // would show up if the list were read again
    // c.cs was written after the read. It stays out of the list, which shows that neither form
    // reads the list again or drops the selection.
    for (const std::string& same : {root(), std::string()}) {
        list->setFileName(same);
        EXPECT_EQ(list->entries(), (Names{"a.cs", "b.cs"})) << same;
        EXPECT_EQ(list->fileName(), path("b.cs")) << same;
    }
    // The selected file's own path is the other form that changes nothing.
    list->setFileName(path("b.cs"));
    EXPECT_EQ(list->fileName(), path("b.cs"));
}

TEST_F(FileListBoxTest, AFailedSwitchLeavesListAndCurrentDirectory) {
    writeFile("a.cs");
    writeFile("plain.dat");
    auto list = listIn();
    select(*list, 0);
    const std::vector<std::pair<std::string, int>> cases = {
        {path("gone"), 2},
        {path("gone/deeper"), 3},
        {path("plain.dat"), 3},
    };
    // Each failure throws an IoError with the listed code. The list, its selection and the current
    // directory all stay as they were.
    for (const auto& [target, code] : cases) {
        EXPECT_EQ(qf::test::ioErrorCode([&] { list->setFileName(target); }), code) << target;
        EXPECT_EQ(list->directory(), root());
        EXPECT_EQ(list->entries(), (Names{"a.cs"}));
        EXPECT_EQ(list->fileName(), path("a.cs"));
        EXPECT_EQ(currentDirectory(), root());
    }
}

TEST_F(FileListBoxTest, ADirectoryWithoutPermission) {
    // With the right to ignore permissions, neither directory would fail, so the test is skipped
    // there.
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    writeFile("a.cs");
    writeFile("locked/b.cs");
    writeFile("unreadable/c.cs");
    ASSERT_EQ(::chmod(path("locked").c_str(), 0), 0);
    ASSERT_EQ(::chmod(path("unreadable").c_str(), 0111), 0);
    auto list = listIn();

    // Mode 0 cannot be entered, so nothing moves.
    EXPECT_EQ(qf::test::ioErrorCode([&] { list->setFileName(path("locked")); }), 5);
    EXPECT_EQ(list->directory(), root());
    EXPECT_EQ(list->entries(), (Names{"a.cs"}));

    // Entered but not readable: the list shows nothing of the old directory and says why.
    EXPECT_EQ(qf::test::ioErrorCode([&] { list->setFileName(path("unreadable")); }), 5);
    // Mode 0111 can be entered but not listed. The directory changes, the entries are emptied, and
    // the same code is thrown.
    EXPECT_EQ(list->directory(), path("unreadable"));
    EXPECT_EQ(list->entries(), Names{});
}

TEST_F(FileListBoxTest, RereadShowsChangesAndClearsTheSelection) {
    writeFile("a.cs");
    auto list = listIn();
    select(*list, 0);
    writeFile("b.cs");
    setCurrentDirectory("/");
    // The current directory was moved to "/" first, so the re-read has to make the listed
    // directory current again. The re-read also clears the selection.
    list->rereadList();
    EXPECT_EQ(list->entries(), (Names{"a.cs", "b.cs"}));
    EXPECT_EQ(list->fileName(), "");
    EXPECT_EQ(currentDirectory(), root()) << "a re-read makes the listed directory current";

    // The same mask again is no change; another letter case is.
    select(*list, 0);
    // The identical mask string keeps the selection. A mask that differs only in letter case still
    // counts as a change, reads the list again and clears the selection.
    list->setMask("*.cs;*.txt;*.vol");
    EXPECT_EQ(list->fileName(), path("a.cs"));
    list->setMask("*.CS;*.txt;*.vol");
    EXPECT_EQ(list->fileName(), "");
}

TEST_F(FileListBoxTest, ADirectoryRemovedAfterItWasReadKeepsItsEntries) {
    writeFile("doomed/a.cs");
    auto list = listIn("doomed");
    select(*list, 0);
    setCurrentDirectory(root());
    std::filesystem::remove_all(path("doomed"));

    // The listed directory is gone, so the re-read fails. The entries, the selection and the
    // current directory all survive.
    EXPECT_EQ(qf::test::ioErrorCode([&] { list->rereadList(); }), 2);
    EXPECT_EQ(list->entries(), (Names{"a.cs"}));
    EXPECT_EQ(list->fileName(), path("doomed/a.cs"));
    EXPECT_EQ(currentDirectory(), root());

    // A switch away does not need the old directory any more.
    list->setFileName(root());
    EXPECT_EQ(list->directory(), root());
    EXPECT_EQ(list->entries(), Names{});
}

TEST_F(FileListBoxTest, NamesThatAreNotTextKeepTheirBytes) {
    const std::string latin1 = "caf\xe9.cs";
    const std::string newline = "two\nlines.cs";
    writeFile(latin1);
    writeFile(newline);
    auto list = listIn();
    // The names are kept as their exact bytes, so fileName can still reach the Latin-1 file on
    // disk.
    ASSERT_EQ(list->entries(), (Names{latin1, newline}));
    select(*list, 0);
    EXPECT_EQ(list->fileName(), path(latin1));
    EXPECT_TRUE(fileExists(list->fileName()));

    const QString shown = list->model()->index(1, 0).data().toString();
    // A newline in a name is shown as U+240A, so each name stays on one row. The Latin-1 name
    // still shows some text.
    EXPECT_EQ(shown, QString::fromUtf8("two\u240Alines.cs")) << "one line per row";
    EXPECT_FALSE(list->model()->index(0, 0).data().toString().isEmpty());
    // Qt's clean-up of the temporary directory cannot name a file that is not valid UTF-8.
    ::unlink(path(latin1).c_str());
}

TEST_F(FileListBoxTest, HundredThousandFiles) {
    makeDir("many");
    setCurrentDirectory(path("many"));
    for (int i = 0; i < 100000; ++i) {
        // Appended, not "f" + a temporary: GCC 12 at -O3 takes that for an overlapping copy (GCC
        // bug 105329).
        std::string name = "f";
        name += std::to_string(i);
        name += i % 2 ? ".cs" : ".dat";
        const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    auto list = listIn("many");
    // Odd numbers get .cs, which gives 50000 entries. In case-insensitive order "f1.cs" comes
    // first, since '.' sorts before any digit, and "f99999.cs" comes last.
    ASSERT_EQ(list->entries().size(), 50000u);
    EXPECT_EQ(list->entries().front(), "f1.cs");
    EXPECT_EQ(list->entries().back(), "f99999.cs");
    EXPECT_TRUE(
        std::is_sorted(list->entries().begin(), list->entries().end(),
                       [](const auto& a, const auto& b) { return lessIgnoringCase(a, b); }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone after the read";
    // Far quicker than the temporary directory's own clean-up, which inspects every file.
    setCurrentDirectory(root());
    std::filesystem::remove_all(path("many"));
}

TEST_F(FileListBoxTest, TheHourglassIsPutBackWhateverTheEnd) {
    {
        WaitCursor cursor;
        // Two calls to show are undone by the single destruction at the end of this scope.
        cursor.show();
        cursor.show();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    qf::test::expectIoError(
        [] {
            WaitCursor cursor;
            cursor.show();
            // The exception leaves the scope, and the WaitCursor destructor still puts the pointer
            // back.
            throw IoError(5);
        },
        5);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "put back also on failure";
}

TEST_F(FileListBoxTest, TheUsersClicksAndKeysReportSelectionChanges) {
    for (const char* name : {"a.cs", "b.cs", "c.cs"})
        writeFile(name);
    auto list = listIn();
    showAndWait(*list);
    Names clicked;
    int doubleClicks = 0;
    list->onClick = [&] { clicked.push_back(list->fileName()); };
    list->onDblClick = [&] { ++doubleClicks; };

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(*list, 1));
    // A left click selects the row and reports the new fileName through onClick.
    EXPECT_EQ(clicked, (Names{path("b.cs")}));

    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_EQ(clicked, (Names{path("b.cs"), path("c.cs")}));
    // On the last row, Down selects nothing new, so nothing is reported.
    QTest::keyClick(list.get(), Qt::Key_Down); // already at the end: no change
    EXPECT_EQ(clicked.size(), 2u);

    // A right click, or a click below the entries, leaves the selection as it was.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, centreOf(*list, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 200));
    EXPECT_EQ(list->fileName(), path("c.cs"));
    EXPECT_EQ(clicked.size(), 2u);

    // The program's own re-read reports nothing.
    list->rereadList();
    EXPECT_EQ(clicked.size(), 2u);

    // The double click selects a.cs and counts once. A double click on the empty space below the
    // entries does not count.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centreOf(*list, 0));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(list->fileName(), path("a.cs"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 200));
    EXPECT_EQ(doubleClicks, 1) << "a double click needs an entry";
}

// The rest of a double click's gesture, up to its release, belongs to it: a handler that
// re-read the list leaves nothing selected however the hand drifts, and the next click selects.
TEST_F(FileListBoxTest, ADoubleClickKeepsTheRestOfItsGesture) {
    for (const char* name : {"a.cs", "b.cs", "c.cs"})
        writeFile(name);
    auto list = listIn();
    showAndWait(*list);
    Names clicked;
    list->onClick = [&] { clicked.push_back(list->fileName()); };
    list->onDblClick = [&] { list->rereadList(); };
    const int rowHeight = list->sizeHintForRow(0);
    // The drifts are none, one pixel, and a full row, which moves the hand onto c.cs. The double
    // click handler re-reads the list and clears the selection, and nothing later in the gesture
    // selects again.
    for (const QPoint drift : {QPoint(0, 0), QPoint(1, 1), QPoint(0, rowHeight)}) {
        SCOPED_TRACE(drift.y());
        clicked.clear();
        qf::test::doubleClickByHand(list->viewport(), centreOf(*list, 1), drift);
        EXPECT_EQ(clicked, Names{path("b.cs")}) << "the first click alone selects";
        EXPECT_EQ(list->fileName(), "");
    }
    // Once the gesture is over, an ordinary click selects as usual.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(*list, 2));
    EXPECT_EQ(list->fileName(), path("c.cs"));
}

TEST_F(FileListBoxTest, ACallbacksFailureShowsTheErrorBox) {
    writeFile("a.cs");
    auto list = listIn();
    showAndWait(*list);
    // The exception is caught and shown as an error box with its message. The selection made by
    // the click stays.
    list->onClick = [] { throw IoError(5); };
    const auto boxes = qf::test::answeringBoxes(
        [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(*list, 0)); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File access denied.");
    EXPECT_EQ(list->fileName(), path("a.cs"));
}

TEST_F(FileListBoxTest, LooksLikeTheDesign) {
    auto list = listIn();
    // These are the design's values: a 13-pixel font, navy text, a custom context menu and single
    // selection.
    EXPECT_EQ(list->font().pixelSize(), 13);
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(0, 0, 0x80));
    EXPECT_EQ(list->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    writeFile("a.cs");
    list->rereadList();
    // The row height can only be measured once a row exists, so a file is written and the list
    // read again first.
    EXPECT_EQ(list->sizeHintForRow(0), 15);
}
