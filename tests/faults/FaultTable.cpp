/*
 * Fixture helpers for the fault rows. runAnswering starts the program in the test directory and
 * runs a row's steps. It answers each message box with the row's button and each file dialog with
 * the row's name, typed in or picked first. checkDisk then compares each listed path with what the
 * row expects. The free functions drive the main window as a user would, through the fixture's
 * static list and tree and the SDIAppForm and Form1 globals.
 */
#include "faults/FaultTable.h"

#include "forms/Sdimain.h"
#include "forms/renamer.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/text/DisplayText.h"
#include "preview/view/PreviewEdit.h"
#include "support/Modal.h"
#include "support/Wait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

namespace qf::test::faults {

namespace fs = std::filesystem;

namespace {

// This relies on the object names of the children inside a Qt-built QFileDialog.
void answerSaveDialog(QFileDialog* dialog, const std::string& name) {
    // A name selected in the dialog's list would win over the typed one.
    dialog->findChild<QListView*>("listView")->clearSelection();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(qf::platform::toDisplay(name));
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->click();
}

// The user clicks the entry picked in the dialog's view of the folder, then empties the name
// field, types the name key by key (into the field itself: the offscreen window is never the
// active one, as when a completion list holds an X server's focus) and presses Enter.
void pickThenType(QFileDialog* dialog, const std::string& picked, const std::string& name) {
    // The dialog first shows whichever folder a file dialog of this process showed last.
    dialog->setDirectory(QFileInfo(qf::platform::toDisplay(picked)).absolutePath());
    // The dialog uses treeView in detail mode and listView otherwise.
    auto* view = dialog->findChild<QAbstractItemView*>(
        dialog->viewMode() == QFileDialog::Detail ? "treeView" : "listView");
    auto* files = qobject_cast<QFileSystemModel*>(view->model());
    ASSERT_TRUE(files);
    const QModelIndex entry = files->index(qf::platform::toDisplay(picked));
    // The model fills in asynchronously, and the entry's visualRect stays invalid until it is laid
    // out. A click before then would miss it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->visualRect(entry).isValid(); }));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    // Emptied so that only the typed keys make up the name, whatever the click left in the field.
    field->clear();
    QTest::keyClicks(field, qf::platform::toDisplay(name));
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

std::vector<std::string> FaultTable::runAnswering(const FaultRow& row) {
    std::vector<std::string> boxes;
    // A QPointer becomes null when the dialog is destroyed. So a later dialog created at the same
    // address is not taken for the one already answered.
    QPointer<QFileDialog> answered;
    const auto steps = [&] {
        startIn();
        enterMainWindow();
        if (!row.masks.empty())
            list()->setMask(row.masks);
        row.act(*this);
    };
    handlingModals(steps, [&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.push_back(box->text().toStdString());
            // If a box has no button for the row's answer, it is closed with done(0), so the row
            // goes on instead of waiting.
            if (QAbstractButton* button = box->button(row.answer))
                button->click();
            else
                box->done(0);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Any modal other than a message box or a file dialog fails the row, naming its window
        // title.
        ASSERT_TRUE(dialog) << modal->windowTitle().toStdString();
        // Still up after its answer (the user said No to replacing a file): the user cancels.
        if (dialog == answered) {
            dialog->reject();
            return;
        }
        answered = dialog;
        if (row.pickedFirst.empty())
            answerSaveDialog(dialog, path(row.typed));
        else
            pickThenType(dialog, path(row.pickedFirst), path(row.typed));
        // An ASSERT inside the helpers only returns from that helper. The dialog would stay up, so
        // it is rejected here.
        if (::testing::Test::HasFatalFailure())
            dialog->reject(); // rather than being answered again and again
    });
    return boxes;
}

std::string FaultTable::withRoot(std::string text) const {
    // Replaces every "{root}" (six characters). For example, with root "/tmp/x", "{root}/a.cs"
    // becomes "/tmp/x/a.cs".
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;)
        text.replace(at, 6, root());
    return text;
}

void FaultTable::checkDisk(const std::vector<OnDisk>& disk) {
    for (const OnDisk& want : disk) {
        SCOPED_TRACE(want.path);
        const fs::path p = path(want.path);
        // symlink_status judges a link as itself rather than its target, so a Link row can compare
        // the target text with read_symlink.
        const fs::file_status status = fs::symlink_status(p);
        switch (want.kind) {
        case OnDisk::File:
            ASSERT_TRUE(fs::is_regular_file(status));
            // A row may have taken the read permission away; the bytes are what counts here.
            fs::permissions(p, fs::perms::owner_read, fs::perm_options::add);
            EXPECT_EQ(readFile(want.path), want.content);
            break;
        case OnDisk::LargeFile:
            ASSERT_TRUE(fs::is_regular_file(status));
            EXPECT_EQ(fs::file_size(p), want.size);
            break;
        case OnDisk::Directory:
            EXPECT_TRUE(fs::is_directory(status));
            break;
        case OnDisk::Fifo:
            EXPECT_TRUE(fs::is_fifo(status));
            break;
        case OnDisk::Socket:
            EXPECT_TRUE(fs::is_socket(status));
            break;
        case OnDisk::Link:
            ASSERT_TRUE(fs::is_symlink(status));
            EXPECT_EQ(fs::read_symlink(p).string(), want.content);
            break;
        case OnDisk::Absent:
            EXPECT_FALSE(fs::exists(status));
            break;
        }
    }
}

void FaultTable::holdFifoOpen(const std::string& relative) {
    // The writer stays open until TearDown resets it, after the window set is torn down.
    fifoWriter_ = std::make_unique<FifoWriter>(path(relative));
    ASSERT_TRUE(fifoWriter_->holding());
}

void FaultTable::TearDown() {
    WindowSetTest::TearDown();
    fifoWriter_.reset();
}

// Finds the name's index among the list's entries and clicks that row. The list's fileName must
// then be the directory joined with the name.
void select(const std::string& name) {
    const auto& entries = FaultTable::list()->entries();
    const auto at = std::find(entries.begin(), entries.end(), name);
    ASSERT_NE(at, entries.end()) << name;
    FaultTable::clickEntry(static_cast<int>(at - entries.begin()));
    ASSERT_EQ(FaultTable::list()->fileName(), FaultTable::list()->directory() + "/" + name);
}

void renameTo(const std::string& typed) {
    // The Rename action must show Form1. The typed name goes into Edit2, and Button1 confirms it.
    SDIAppForm->Rename1->trigger();
    ASSERT_TRUE(Form1->isVisible());
    Form1->Edit2->setText(qf::platform::toDisplay(typed));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
}

void preview(const std::string& name) {
    select(name);
    SDIAppForm->Preview1->trigger();
    waitForPreview();
}

void waitForPreview() {
    // Returns once the pane no longer reports that it is loading.
    waitUntil([] { return !pane()->isLoading(); });
}

void selectInTree(const std::string& dir) {
    SDIAppForm->TabbedNotebook1->setCurrentIndex(0);
    auto* tree = FaultTable::tree();
    // Plus expands the current directory, so Down walks into its children. The walk takes at most
    // as many steps as the tree has rows after expanding, so a directory that never comes up fails
    // the assertion instead of looping.
    QTest::keyClick(tree, Qt::Key_Plus);
    for (std::size_t steps = tree->rows().size(); steps > 0 && tree->directory() != dir; --steps)
        QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->directory(), dir);
}

qf::preview::PreviewEdit* pane() {
    return SDIAppForm->RichEdit1;
}

} // namespace qf::test::faults
