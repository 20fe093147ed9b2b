/*
 * Exercises the main window's file commands (New, Save, Edit, Delete, Rename, Create Directory and
 * Explore) against a scratch directory set up by the window-set fixture. Each test writes files,
 * enters the listing, picks entries by clicking rows of the file list, then triggers a menu action
 * or button. Any dialog or message box that comes up is answered by handlers from the
 * modal-support helpers. Afterwards the test checks the bytes on disk, the list's entries and
 * selection, and the process's current directory. The Edit tests replace the editor with a
 * recording program whose record file is removed before each start and then awaited.
 */
#include "forms/Sdimain.h"
#include "forms/createdir.h"
#include "forms/renamer.h"
#include "host/Directory.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/window/ErrorBox.h"
#include "platform/window/SaveDialog.h"
#include "support/FakeEditor.h"
#include "support/HandMouse.h"
#include "support/Modal.h"
#include "support/windowset/WindowSetFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using qf::test::answeringBoxes;
using qf::test::BoxSeen;
using Names = std::vector<std::string>;

namespace {

// The exact bytes FileNew1 writes, with CRLF line ends; New1 writes the same followed by one more
// CRLF.
const std::string kHeader =
    "// This script was created with Quillfen!\r\n"
    "// https://quillfen.example.org/\r\n"
    "// ---------------------------------------------------------------------"
    "\r\n";

// Adds helpers that pick a list entry and move the tree the way a user's clicks would, so list,
// tree and selection change through the same paths as in use.
class FileCommands : public qf::test::WindowSetTest {
protected:
    // Looks up the row by the name among the list's entries and clicks the centre of that row in
    // the viewport. The closing assertion checks that the click made the list's fileName the full
    // path. A name that is not listed fails at the first assertion, before anything is clicked.
    static void select(const std::string& name) {
        const auto& entries = list()->entries();
        const auto at = std::find(entries.begin(), entries.end(), name);
        ASSERT_NE(at, entries.end()) << name;
        // The notebook's second page is made current before the row's rectangle is taken, so the
        // click lands on the list being shown.
        SDIAppForm->TabbedNotebook1->setCurrentIndex(1);
        const QModelIndex index = list()->model()->index(static_cast<int>(at - entries.begin()), 0);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(index).center());
        ASSERT_EQ(list()->fileName(), joined(list()->directory(), name));
    }
    // Avoids a doubled separator at the root: ("/", "a.cs") gives "/a.cs", and ("/tmp/x", "a.cs")
    // gives "/tmp/x/a.cs".
    static std::string joined(const std::string& dir, const std::string& name) {
        return dir == "/" ? dir + name : dir + "/" + name;
    }
    // Switches the tree, and with it the list, as a user's pick in the tree does.
    static void browseTo(const std::string& dir) {
        qf::platform::guarded([&] { tree()->setDirectory(dir); });
        ASSERT_EQ(list()->directory(), dir);
    }
};

// What the save dialog is answered with: a path typed into its name field, or a cancel.
struct SaveAnswer {
    // With no value the dialog is rejected, as a cancel. Otherwise this text is put into the name
    // field before Save is clicked.
    std::optional<std::string> typed;
    // Runs after the dialog took the name and before the command goes on.
    std::function<void()> thenMeanwhile = {};
};

// What one run of withSaveDialog saw: the name and filter the dialog offered before it was
// answered, and every message box, in the order they appeared.
struct SaveRun {
    QString offeredName;   // the dialog's name when it came up
    QString offeredFilter; // its filter entry then
    // These include the dialog's own replace question as well as any error the command reports
    // after the dialog closes.
    std::vector<BoxSeen> boxes;
};

// Runs a command that opens the save dialog, answers it, and answers every message box after
// it with OK, or Yes where it asks whether to replace a file.
SaveRun withSaveDialog(QAction* command, const SaveAnswer& answer,
                       const QString& filter = QString()) {
    // The handler is called for each modal window that opens while the action runs. Message boxes
    // are recorded and answered. Anything else must be the file dialog, and it may come up only
    // once per run.
    SaveRun run;
    // If the dialog came back a second time, for example after a replace question were refused,
    // the ASSERT_FALSE below would fail the run.
    bool answered = false;
    qf::test::handlingModals([&] { command->trigger(); },
                             [&](QWidget* modal) {
                                 if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                                     run.boxes.push_back({box->windowTitle(), box->text(),
                                                          box->icon(), box->standardButtons()});
                                     // Yes is preferred so that a replace question is accepted.
                                     // Boxes that have no Yes button, such as error reports, get
                                     // OK.
                                     QAbstractButton* yes = box->button(QMessageBox::Yes);
                                     (yes ? yes : box->button(QMessageBox::Ok))->click();
                                     return;
                                 }
                                 auto* dialog = qobject_cast<QFileDialog*>(modal);
                                 ASSERT_TRUE(dialog) << modal->windowTitle().toStdString();
                                 ASSERT_FALSE(answered);
                                 answered = true;
                                 // Taken before anything is changed, so the run records what the
                                 // command offered from its previous use; value(0) is an empty
                                 // string when nothing is selected.
                                 run.offeredName = dialog->selectedFiles().value(0);
                                 run.offeredFilter = dialog->selectedNameFilter();
                                 // A cancelled run still records the offered name and filter
                                 // above.
                                 if (!answer.typed) {
                                     dialog->reject();
                                     return;
                                 }
                                 // An empty filter leaves the offered one in place. Otherwise it
                                 // is chosen before the name is set, so it belongs to this use and
                                 // can be checked as offered next time.
                                 if (!filter.isEmpty())
                                     dialog->selectNameFilter(filter);
                                 // A name offered from the last use is selected in the
                                 // dialog's list; typing into the focused field would drop
                                 // that selection, which the offscreen window never focuses.
                                 dialog->findChild<QListView*>("listView")->clearSelection();
                                 // These object names are those of the widget-based dialog's own
                                 // children; the handler depends on the dialog being widget-based
                                 // rather than native.
                                 dialog->findChild<QLineEdit*>("fileNameEdit")
                                     ->setText(QString::fromStdString(*answer.typed));
                                 dialog->findChild<QDialogButtonBox*>("buttonBox")
                                     ->button(QDialogButtonBox::Save)
                                     ->click();
                                 // Runs after Save was clicked and inside the handler, so a test
                                 // can change the disk between the dialog taking the name and the
                                 // command writing the file.
                                 if (answer.thenMeanwhile)
                                     answer.thenMeanwhile();
                             });
    // EXPECT rather than ASSERT, so the run is still returned and the caller's checks report too.
    EXPECT_TRUE(answered) << "no save dialog came up";
    return run;
}

} // namespace

// ---- New and Save ----------------------------------------------------------------------------

TEST_F(FileCommands, BothNewCommandsWriteTheHeaderAndRereadTheList) {
    // a.cs is the file selected before each command, so a cleared selection afterwards shows that
    // the list was read again.
    writeFile("a.cs");
    enterListing();
    struct Case {
        QAction* command;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {SDIAppForm->FileNew1, kHeader},
        {SDIAppForm->New1, kHeader + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command->text().toStdString());
        // The old content is far longer than the header, so any tail left behind would show if the
        // file were written over in place instead of truncated.
        writeFile("new.cs", "old content that is longer than the header, to be cut off entirely"
                            "..................................................................."
                            "...................................................................");
        select("a.cs");
        const SaveRun run = withSaveDialog(c.command, {path("new.cs")});
        ASSERT_EQ(run.boxes.size(), 1u); // asked before the existing file is replaced: Yes
        EXPECT_EQ(run.boxes[0].text, "new.cs already exists. Do you want to replace it?");
        EXPECT_EQ(readFile("new.cs"), c.bytes);
        // The new file appears in the reread list, sorted after a.cs.
        EXPECT_EQ(list()->entries(), (Names{"a.cs", "new.cs"}));
        EXPECT_EQ(list()->fileName(), "");
        // Creating the file does not move the current directory away from the start.
        EXPECT_EQ(qf::host::currentDirectory(), root());
    }
    // The caption keeps the file last clicked; the new file is not selected.
    EXPECT_EQ(SDIAppForm->windowTitle(), QString::fromStdString("Quillfen - " + path("a.cs")));
}

// New writes over the name chosen, so it asks first, in the dialog: No goes back to the dialog
// with the name as typed and the file as it was; Yes writes the header. Save writes nothing and
// asks nothing.
TEST_F(FileCommands, NewAsksBeforeReplacingAFileAndSaveDoesNot) {
    std::string script;
    // Builds a script of distinct lines until it reaches at least 39556 bytes, so a truncating or
    // partial write would change what is read back.
    for (int line = 0; script.size() < 39556; ++line)
        script += "// line " + std::to_string(line) + " of a script someone wrote\r\n";
    enterListing();
    struct Case {
        QAction* command;
        bool asks;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {SDIAppForm->FileNew1, true, kHeader},
        {SDIAppForm->New1, true, kHeader + "\r\n"},
        {SDIAppForm->FileSave1, false, script},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command->text().toStdString());
        writeFile("Accessory.cs", script);
        // Typed in full: the dialog opens on whichever folder a file dialog showed last.
        const QString typed = QString::fromStdString(path("Accessory.cs"));
        std::vector<QString> questions;
        int showings = 0;
        qf::test::handlingModals([&] { c.command->trigger(); },
                                 [&](QWidget* modal) {
                                     if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                                         questions.push_back(box->text());
                                         // The first question is answered No, which for New brings
                                         // the dialog back. Every later question gets Yes.
                                         box->button(questions.size() == 1 ? QMessageBox::No
                                                                           : QMessageBox::Yes)
                                             ->click();
                                         return;
                                     }
                                     auto* dialog = qobject_cast<QFileDialog*>(modal);
                                     ASSERT_TRUE(dialog);
                                     auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
                                     ASSERT_TRUE(field);
                                     // On the first showing the path is typed. On the second, the
                                     // test checks that the name survived the No and that the file
                                     // is untouched, then presses Return again. A third showing is
                                     // rejected, so an unexpected loop ends.
                                     if (++showings == 1) {
                                         field->clear();
                                         QTest::keyClicks(field, typed);
                                     } else if (showings == 2) {
                                         EXPECT_EQ(field->text(), typed); // back after No
                                         EXPECT_EQ(readFile("Accessory.cs"), script);
                                     } else {
                                         dialog->reject();
                                         return;
                                     }
                                     // Return in the name field accepts the dialog as a user
                                     // would; for New, that is where the replace question comes
                                     // from.
                                     QTest::keyClick(field, Qt::Key_Return);
                                 });
        // New shows the dialog twice, because of the No; Save shows it once and asks nothing.
        EXPECT_EQ(showings, c.asks ? 2 : 1);
        const QString question = "Accessory.cs already exists. Do you want to replace it?";
        const std::vector<QString> asked = {question, question};
        EXPECT_EQ(questions, c.asks ? asked : std::vector<QString>{});
        EXPECT_EQ(readFile("Accessory.cs"), c.bytes);
    }
}

// The typed name is taken as given, so "test" is written without ".cs".
TEST_F(FileCommands, NewUsesTheNameAsTypedWithoutAddingAnExtension) {
    makeDir("elsewhere");
    enterListing();
    withSaveDialog(SDIAppForm->FileNew1, {path("test")});
    EXPECT_EQ(readFile("test"), kHeader);
    // A file outside the list's directory does not show, and the list stays where it was.
    withSaveDialog(SDIAppForm->FileNew1, {path("elsewhere/x.cs")});
    EXPECT_EQ(readFile("elsewhere/x.cs"), kHeader);
    EXPECT_EQ(list()->directory(), root());
    // The root's list stays empty: neither the file "test" nor the folder "elsewhere" is among its
    // entries.
    EXPECT_EQ(list()->entries(), Names{});
}

// Save shows the dialog and remembers the name and filter it was given, but creates no file.
TEST_F(FileCommands, SaveWritesNothingButItsNameAndFilterAreOfferedNext) {
    writeFile("a.cs");
    enterListing();
    select("a.cs");
    const SaveRun first = withSaveDialog(SDIAppForm->FileSave1, {path("saved.cs")},
                                         QStringLiteral("Text Files (*.txt)"));
    // The filter offered on this first use is the dialog's default entry, before the test picks
    // the text-file filter.
    EXPECT_EQ(first.offeredFilter, "CS Files (*.cs)");
    EXPECT_FALSE(exists("saved.cs"));
    EXPECT_EQ(list()->fileName(), path("a.cs")); // nothing re-read

    // A cancelled use changes neither the name nor the filter.
    const SaveRun cancelled = withSaveDialog(SDIAppForm->New1, {std::nullopt});
    EXPECT_EQ(cancelled.offeredName, QString::fromStdString(path("saved.cs")));
    EXPECT_EQ(cancelled.offeredFilter, "Text Files (*.txt)");
    EXPECT_FALSE(exists("saved.cs"));
    EXPECT_EQ(list()->fileName(), path("a.cs"));
    // The save dialog wrapper still holds the last accepted name after the cancel.
    EXPECT_EQ(SDIAppForm->SaveDialog->fileName(), path("saved.cs"));

    // Confirming the offered name as it stands creates that file.
    const SaveRun next = withSaveDialog(SDIAppForm->FileNew1, {path("saved.cs")});
    EXPECT_EQ(next.offeredName, QString::fromStdString(path("saved.cs")));
    EXPECT_EQ(readFile("saved.cs"), kHeader);
}

TEST_F(FileCommands, PathsLongerThanTheDialogTakesAreRefusedAsACancel) {
    enterListing();
    // Builds a path of exactly the dialog's limit: root, "/", 255 minus root's length of 'f', then
    // ".cs". With a 20-character root that is 20+1+235+3 = 259, which the assertion ties to
    // maxPathLength.
    const std::string fits = root() + "/" + std::string(255 - root().size(), 'f') + ".cs";
    ASSERT_EQ(fits.size(), qf::platform::SaveDialog::maxPathLength);
    withSaveDialog(SDIAppForm->FileNew1, {fits});
    EXPECT_TRUE(std::filesystem::exists(fits));
    // One character longer than the limit. The command treats it as a cancel, creating nothing and
    // keeping the previous accepted name.
    const std::string tooLong = root() + "/" + std::string(256 - root().size(), 'g') + ".cs";
    withSaveDialog(SDIAppForm->FileNew1, {tooLong});
    EXPECT_FALSE(std::filesystem::exists(tooLong));
    EXPECT_EQ(SDIAppForm->SaveDialog->fileName(), fits);
}

TEST_F(FileCommands, NewThatCannotWriteShowsTheErrorAndRereadsNothing) {
    writeFile("a.cs");
    enterListing();
    struct Case {
        const char* name;
        std::string typed;
        std::function<void()> meanwhile;
        QString text;
    };
    // A folder that does not exist gives one error. A directory that appears at the chosen name
    // after the dialog closed gives another. Each case expects exactly one box titled with the
    // application's name.
    const std::vector<Case> cases = {
        {"missing folder", path("missing/x.cs"), {}, "Invalid filename."},
        // The name became a directory after the dialog had taken it.
        {"a directory", path("dir.cs"), [this] { makeDir("dir.cs"); }, "File access denied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select("a.cs");
        const SaveRun run = withSaveDialog(SDIAppForm->FileNew1, {c.typed, c.meanwhile});
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].text, c.text);
        EXPECT_EQ(run.boxes[0].title, "Quillfen");
        // The selection survives, which shows that the list was not read again after the failed
        // write.
        EXPECT_EQ(list()->fileName(), path("a.cs")); // the list was not re-read
    }
}

TEST_F(FileCommands, NewOnAReadOnlyFileIsAccessDeniedAndKeepsTheFile) {
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    writeFile("locked.cs", "keep");
    // Makes the file read-only for everyone; under a user bound by permissions, the open for
    // writing then fails.
    ASSERT_EQ(::chmod(path("locked.cs").c_str(), 0444), 0);
    enterListing();
    const SaveRun run = withSaveDialog(SDIAppForm->New1, {path("locked.cs")});
    ASSERT_EQ(run.boxes.size(), 2u); // replace it? Yes; then the write is refused
    EXPECT_EQ(run.boxes[1].text, "File access denied.");
    EXPECT_EQ(readFile("locked.cs"), "keep");
}

// ---- Edit ------------------------------------------------------------------------------------

class EditCommand : public FileCommands {
protected:
    // Puts a recording program named durirudo in the root. When started, it writes its arguments
    // and working directory to "record", which waitForRecord reads back.
    void SetUp() override {
        FileCommands::SetUp();
        qf::test::writeRecordingProgram(path("durirudo"), path("record"));
    }
    // Removes any old record so a stale one cannot pass, clicks Edit43 with boxes answered, and
    // expects none. It returns no value when the program never wrote a record.
    std::optional<qf::test::StartRecord> editAndWait() {
        std::filesystem::remove(path("record"));
        const auto boxes = answeringBoxes([] { SDIAppForm->Edit43->click(); });
        EXPECT_TRUE(boxes.empty());
        return qf::test::waitForRecord(path("record"));
    }
};

TEST_F(EditCommand, TheEditorGetsThePathAsOneArgumentAndRunsInTheStartDirectory) {
    // Spaces, quotes, shell metacharacters and a leading dash check that the path reaches the
    // editor as a single argument, neither split nor interpreted.
    const Names names = {"my mission.cs", "a \"quoted\" name.cs", "$HOME;ls`id`.cs",
                         "-leading-dash.cs"};
    for (const std::string& name : names) {
        writeFile(name);
        writeFile("other/" + name);
    }
    enterListing();
    ASSERT_EQ(StartDirectory, root());
    // Runs the names once from the start directory (empty `where`) and once from "other", where
    // the list has to move for the editor and come back.
    for (const char* where : {"", "other"}) {
        const std::string dir = *where ? path(where) : root();
        SCOPED_TRACE(dir);
        browseTo(dir);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            select(name);
            const auto record = editAndWait();
            ASSERT_TRUE(record);
            EXPECT_EQ(record->arguments, Names{joined(dir, name)});
            EXPECT_EQ(record->workingDirectory, root());
            // The list is back on its own directory, which is current again; only a list that
            // had to move lost its selection.
            EXPECT_EQ(list()->directory(), dir);
            EXPECT_EQ(qf::host::currentDirectory(), dir);
            EXPECT_EQ(list()->fileName(), *where ? "" : joined(dir, name));
        }
    }
}

TEST_F(EditCommand, NoSelectionGivesAnEmptyArgument) {
    writeFile("a.cs");
    enterListing();
    select("a.cs");
    // Refresh clears the selection, so Edit still starts the editor but passes an empty string as
    // its one argument.
    SDIAppForm->Refresh1->trigger();
    ASSERT_EQ(list()->fileName(), "");
    ASSERT_TRUE(SDIAppForm->Edit43->isEnabled());
    QTest::mouseClick(SDIAppForm->Edit43, Qt::LeftButton);
    const auto record = qf::test::waitForRecord(path("record"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->arguments, Names{""});
}

TEST_F(EditCommand, ADoubleClickAndThePopupItemStartTheEditorOnTheFile) {
    writeFile("a.cs");
    writeFile("b.cs");
    enterListing();
    SDIAppForm->TabbedNotebook1->setCurrentIndex(1);
    // Row 1 is b.cs, since the list is sorted.
    const QModelIndex second = list()->model()->index(1, 0);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(second).center());
    auto record = qf::test::waitForRecord(path("record"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->arguments, Names{path("b.cs")});

    // The first record is removed so the wait below sees only the popup item's start.
    std::filesystem::remove(path("record"));
    select("a.cs");
    SDIAppForm->Edit2->trigger();
    record = qf::test::waitForRecord(path("record"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->arguments, Names{path("a.cs")});
}

// The hand's double click, to the end of the gesture: the list must end as the Edit button
// leaves it, whether the pointer stays put, drifts a pixel or drifts onto the next entry while
// the button is down.
TEST_F(EditCommand, ADoubleClickByHandEndsLikeTheButton) {
    for (const char* name : {"a.cs", "b.cs", "c.cs", "other/a.cs", "other/b.cs", "other/c.cs"})
        writeFile(name);
    enterListing();
    SDIAppForm->TabbedNotebook1->setCurrentIndex(1);
    // A drift of one row height moves the pointer onto the next entry, c.cs, while the button is
    // still down.
    const int rowHeight = list()->sizeHintForRow(0);
    for (const char* where : {"other", ""}) {
        const std::string dir = *where ? path(where) : root();
        browseTo(dir);
        for (const QPoint drift : {QPoint(0, 0), QPoint(1, 1), QPoint(0, rowHeight)}) {
            SCOPED_TRACE(dir + " drift " + std::to_string(drift.y()));
            std::filesystem::remove(path("record"));
            // Row 1 is b.cs in both directories; the expected argument is b.cs whatever the drift.
            const QPoint at = list()->visualRect(list()->model()->index(1, 0)).center();
            const auto boxes =
                answeringBoxes([&] { qf::test::doubleClickByHand(list()->viewport(), at, drift); });
            EXPECT_TRUE(boxes.empty());
            const auto record = qf::test::waitForRecord(path("record"));
            ASSERT_TRUE(record);
            EXPECT_EQ(record->arguments, Names{joined(dir, "b.cs")});
            EXPECT_EQ(list()->directory(), dir);
            // A list that moved away and back lost its selection; the start directory's list
            // did not move and keeps the file double-clicked.
            EXPECT_EQ(list()->fileName(), *where ? "" : joined(dir, "b.cs"));
            // The caption names the double-clicked file even where the list lost its selection.
            EXPECT_EQ(SDIAppForm->windowTitle().toStdString(), "Quillfen - " + joined(dir, "b.cs"));
        }
    }
}

TEST_F(FileCommands, WithoutAnEditorEditIsSilentAndTheListComesBack) {
    writeFile("other/a.cs");
    enterListing();
    browseTo(path("other"));
    select("a.cs");
    ::setenv("PATH", "/nonexistent", 1);
    const auto boxes = answeringBoxes([] { SDIAppForm->Edit43->click(); });
    ::setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(list()->directory(), path("other"));
    EXPECT_EQ(qf::host::currentDirectory(), path("other"));
}

TEST_F(FileCommands, EditFromAGoneStartDirectoryShowsTheErrorAndStartsNothing) {
    makeDir("start");
    writeFile("other/a.cs");
    // The recording program and a Data folder are placed in "start", which becomes the start
    // directory; both are removed before Edit is clicked.
    qf::test::writeRecordingProgram(path("start/durirudo"), path("record"));
    makeDir("start/Data");
    startIn("start");
    enterMainWindow();
    browseTo(path("other"));
    select("a.cs");
    std::filesystem::remove_all(path("start"));
    const auto boxes = answeringBoxes([] { SDIAppForm->Edit43->click(); });
    ASSERT_EQ(boxes.size(), 1u);
    // With the start directory gone, one error box is shown, no record is written, and the list
    // keeps its directory and its selection.
    EXPECT_EQ(boxes[0].text, "File not found.");
    EXPECT_EQ(list()->directory(), path("other"));
    EXPECT_EQ(list()->fileName(), path("other/a.cs"));
    EXPECT_FALSE(exists("record"));
}

TEST_F(EditCommand, AGoneListDirectoryStillStartsTheEditorAndLeavesTheListAtTheStart) {
    writeFile("other/a.cs");
    enterListing();
    browseTo(path("other"));
    select("a.cs");
    // The process leaves "other" before the folder is removed, so only the list's directory is
    // gone.
    ASSERT_EQ(::chdir(root().c_str()), 0);
    std::filesystem::remove_all(path("other"));
    std::vector<BoxSeen> boxes = answeringBoxes([] { SDIAppForm->Edit43->click(); });
    const auto record = qf::test::waitForRecord(path("record"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->arguments, Names{path("other/a.cs")});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File not found.");
    // The editor still gets the old path and one error is shown. The list then falls back to the
    // start directory, which becomes current.
    EXPECT_EQ(list()->directory(), root());
    EXPECT_EQ(qf::host::currentDirectory(), root());
}

// ---- Delete ----------------------------------------------------------------------------------

TEST_F(FileCommands, DeleteAsksAndRemovesOnlyOnYesRereadingTheListEitherWay) {
    writeFile("a.cs");
    writeFile("b.cs");
    enterListing();
    select("a.cs");
    // Answering No keeps the file, but the list is still read again, so the selection clears.
    auto boxes = answeringBoxes([] { SDIAppForm->Delete1->trigger(); }, QMessageBox::No);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Confirm Delete");
    EXPECT_EQ(boxes[0].text.toStdString(),
              "Are you sure that you want to delete this file?\r\r" + path("a.cs"));
    EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(exists("a.cs"));
    EXPECT_EQ(list()->fileName(), "");

    select("a.cs");
    boxes = answeringBoxes([] { SDIAppForm->Delete1->trigger(); }, QMessageBox::Yes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(exists("a.cs"));
    EXPECT_EQ(list()->entries(), Names{"b.cs"});
    EXPECT_EQ(list()->fileName(), "");

    // Nothing selected now: the question names no file and Yes deletes nothing, silently.
    boxes = answeringBoxes([] { SDIAppForm->Delete1->trigger(); }, QMessageBox::Yes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(), "Are you sure that you want to delete this file?\r\r");
    EXPECT_EQ(list()->entries(), Names{"b.cs"});
}

TEST_F(FileCommands, DeletingALinkedFileRemovesTheLinkNotItsTarget) {
    writeFile("target/t.cs", "keep");
    enterListing();
    // The link is made after the listing was entered, so Refresh1 has to run before the link can
    // be selected.
    ASSERT_EQ(::symlink(path("target/t.cs").c_str(), path("link.cs").c_str()), 0);
    SDIAppForm->Refresh1->trigger();
    select("link.cs");
    answeringBoxes([] { SDIAppForm->Delete1->trigger(); }, QMessageBox::Yes);
    EXPECT_FALSE(exists("link.cs"));
    EXPECT_EQ(readFile("target/t.cs"), "keep");
}

// ---- Rename ----------------------------------------------------------------------------------

class RenameCommand : public FileCommands {
protected:
    // Opens the Rename window with the command, replaces its field text, and clicks OK (Button1).
    static void renameTo(const QString& typed) {
        SDIAppForm->Rename1->trigger();
        ASSERT_TRUE(Form1->isVisible());
        Form1->Edit2->setText(typed);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    }
};

TEST_F(RenameCommand, OkRenamesInTheTreesDirectoryRereadsAndHides) {
    writeFile("a.cs");
    writeFile("b.cs", "B");
    makeDir("sub");
    enterListing();
    struct Case {
        const char* typed;
        std::vector<std::string> onDisk; // relative paths expected to exist afterwards
        Names listed;
    };
    // The cases run in order on the same file: a.cs becomes c.cs; renaming onto b.cs, to an empty
    // name or onto the directory "sub" leaves c.cs as it is; c.txt finally moves it out of the
    // list's mask.
    const std::vector<Case> cases = {
        {"c.cs", {"c.cs", "b.cs"}, {"b.cs", "c.cs"}},
        {"b.cs", {"c.cs", "b.cs"}, {"b.cs", "c.cs"}}, // the existing file keeps its content
        {"", {"c.cs", "b.cs"}, {"b.cs", "c.cs"}},
        {"sub", {"c.cs", "b.cs"}, {"b.cs", "c.cs"}}, // a directory is no target either
        {"c.txt", {"c.txt", "b.cs"}, {"b.cs"}},      // out of the mask: drops out of the list
    };
    std::string selected = "a.cs";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case ends with the selection cleared, so the list is read again and the file picked
        // anew.
        SDIAppForm->Refresh1->trigger();
        // After the first case the file is c.cs, and it stays so until the last case.
        if (exists("c.cs"))
            selected = "c.cs";
        select(selected);
        renameTo(QString::fromUtf8(c.typed));
        EXPECT_FALSE(Form1->isVisible());
        for (const std::string& name : c.onDisk)
            EXPECT_TRUE(exists(name)) << name;
        EXPECT_EQ(list()->entries(), c.listed);
        EXPECT_EQ(list()->fileName(), "");
        // b.cs keeps its content through every case, including the attempt to rename onto it.
        EXPECT_EQ(readFile("b.cs"), "B");
    }
    EXPECT_FALSE(exists("a.cs"));
    EXPECT_FALSE(exists("c.cs"));
}

TEST_F(RenameCommand, ANameWithDotsMovesTheFileToTheParent) {
    writeFile("sub/a.cs", "A");
    enterListing();
    browseTo(path("sub"));
    select("a.cs");
    // The name is taken relative to the tree's directory, so "../" places the file in the root and
    // leaves the sub list empty.
    renameTo("../moved.cs");
    EXPECT_EQ(readFile("moved.cs"), "A");
    EXPECT_FALSE(exists("sub/a.cs"));
    EXPECT_EQ(list()->entries(), Names{});
}

TEST_F(RenameCommand, TheWindowKeepsItsTextAndAnswersEnterAndEscape) {
    writeFile("a.cs");
    enterListing();
    select("a.cs");
    SDIAppForm->Rename1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTRY_VERIFY(Form1->Edit2->hasFocus());
    QTest::keyClicks(Form1->Edit2, "typed.cs");
    // Escape hides the window without renaming. The typed text is kept for the next showing, where
    // Return presses the default OK.
    QTest::keyClick(Form1->Edit2, Qt::Key_Escape);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(exists("a.cs"));

    SDIAppForm->Rename1->trigger();
    EXPECT_EQ(Form1->Edit2->text(), "typed.cs");
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Form1->Edit2, Qt::Key_Return);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(exists("typed.cs"));
    EXPECT_FALSE(exists("a.cs"));
}

// ---- Create Directory ------------------------------------------------------------------------

class CreateDirectoryCommand : public FileCommands {
protected:
    // Opens the window with the command, sets its field, and clicks SpeedButton1 with message
    // boxes answered; it returns the boxes seen.
    static std::vector<BoxSeen> create(const QString& typed) {
        SDIAppForm->CreateDirectory1->trigger();
        EXPECT_TRUE(CreateDirect->isVisible());
        CreateDirect->Edit1->setText(typed);
        return answeringBoxes(
            [] { QTest::mouseClick(CreateDirect->SpeedButton1, Qt::LeftButton); });
    }
};

TEST_F(CreateDirectoryCommand, CreatesInTheTreesDirectoryOrShowsTheErrorAndStaysOpen) {
    makeDir("existing");
    enterListing();
    struct Case {
        const char* typed;
        QString error; // empty: created, and the window hides
    };
    // An empty name fails like an existing one. "existing/child" succeeds because its parent is
    // there. Each failure keeps the window open with the typed text.
    const std::vector<Case> cases = {
        {"new", {}},
        {"existing", "I/O error 183."},
        {"", "I/O error 183."},
        {"missing/child", "Invalid filename."},
        {"existing/child", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto boxes = create(QString::fromUtf8(c.typed));
        if (c.error.isEmpty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(std::filesystem::is_directory(path(c.typed)));
            EXPECT_FALSE(CreateDirect->isVisible());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.error);
            EXPECT_TRUE(CreateDirect->isVisible());
            EXPECT_EQ(CreateDirect->Edit1->text(), QString::fromUtf8(c.typed));
        }
    }
    // Shown again, it still holds the last name.
    CreateDirect->hide();
    SDIAppForm->CreateDirectory1->trigger();
    EXPECT_EQ(CreateDirect->Edit1->text(), "existing/child");
}

TEST_F(CreateDirectoryCommand, EnterAndEscapeDoNothingAndTheButtonLeavesTheFocusInTheField) {
    enterListing();
    SDIAppForm->CreateDirectory1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(CreateDirect));
    QTRY_VERIFY(CreateDirect->Edit1->hasFocus());
    QTest::keyClicks(CreateDirect->Edit1, "made");
    // Neither Return nor Escape in the field creates the folder or hides the window.
    QTest::keyClick(CreateDirect->Edit1, Qt::Key_Return);
    QTest::keyClick(CreateDirect->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(CreateDirect->isVisible());
    EXPECT_FALSE(exists("made"));
    // With no focus of its own, the button leaves the focus in the field when it is clicked.
    EXPECT_EQ(CreateDirect->SpeedButton1->focusPolicy(), Qt::NoFocus);
    CreateDirect->close(); // the close box hides it
    EXPECT_FALSE(CreateDirect->isVisible());
    EXPECT_EQ(CreateDirect->Edit1->text(), "made");
}

// ---- The two windows -------------------------------------------------------------------------

TEST_F(FileCommands, RenameAndCreateDirectoryAreDialogsOfTheMainWindowAtTheirDesignPlaces) {
    enterListing();
    struct Case {
        QWidget* window;
        QString caption;
        QPoint place;
        QSize client;
    };
    // Each window is a dialog child of the main window, hidden until its command runs, at the
    // position and size listed in its case.
    for (const Case& c : {Case{Form1, "Rename", {192, 110}, {397, 93}},
                          Case{CreateDirect, "Create Directory", {280, 164}, {313, 63}}}) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(c.window->parentWidget(), SDIAppForm);
        EXPECT_EQ(c.window->windowType(), Qt::Dialog);
        EXPECT_EQ(c.window->windowTitle(), c.caption);
        EXPECT_EQ(c.window->pos(), c.place);
        EXPECT_EQ(c.window->size(), c.client);
        EXPECT_FALSE(c.window->isVisible());
    }
    EXPECT_EQ(Form1->Edit2->geometry(), QRect(104, 28, 273, 21));
    EXPECT_EQ(Form1->Button1->text(), "OK");
    EXPECT_TRUE(Form1->Button1->isDefault());
    EXPECT_EQ(Form1->Button2->text(), "Cancel");
    EXPECT_EQ(Form1->GroupBox1->title(), " Rename a file : ");
    EXPECT_EQ(CreateDirect->SpeedButton1->text(), "Create!");
    EXPECT_EQ(CreateDirect->Edit1->geometry(), QRect(8, 32, 201, 21));
}

// ---- Explore ---------------------------------------------------------------------------------

namespace {

// Registered as the handler for file URLs, so what Explore opens is captured in `opened` instead
// of being handed to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

} // namespace

TEST_F(FileCommands, ExploreOpensTheTreesDirectory) {
    makeDir("sub");
    enterListing();
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    browseTo(path("sub"));
    SDIAppForm->ExploreinWindowsExplorer1->trigger();
    // Unset before the assertions, which may return early, so the handler never outlives the
    // recorder on the stack.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(QString::fromStdString(path("sub"))));
}

#include "FileCommandsTest.moc"
