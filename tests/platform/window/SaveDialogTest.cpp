#include "platform/window/SaveDialog.h"

#include "platform/window/DriveWait.h"
#include "platform/window/TypedNameDialog.h"
#include "support/FuseDrive.h"
#include "support/HandMouse.h"
#include "support/Modal.h"
#include "support/TempDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using qf::platform::OnExistingFile;
using qf::platform::QtFileDialogParts;
using qf::platform::SaveDialog;
using qf::platform::TypedNameDialog;

namespace {

enum class Confirm { Enter, SaveButton };

// How the name reaches the field.
enum class Typing {
    // Key by key to the dialog's window, which hands them to the focused field or to the
    // completion list when that is up, as the window system does.
    IntoTheFocusedField,
    // Key by key into the field while the dialog's window is not the active one, as when a
    // completion list takes the window system's focus: Qt then keeps entries matched on the
    // way selected in the dialog's list.
    WhileTheWindowIsInactive,
};

QLineEdit* nameField(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>("fileNameEdit");
}

QPushButton* saveButton(QFileDialog* dialog) {
    return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save);
}

void typeName(QFileDialog* dialog, const std::string& typed, Typing typing) {
    QLineEdit* field = nameField(dialog);
    if (typing == Typing::WhileTheWindowIsInactive) {
        field->clear();
        QTest::keyClicks(field, QString::fromStdString(typed));
        return;
    }
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    QWindow* window = dialog->windowHandle();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier); // the offered name goes
    for (const char c : typed)
        QTest::keyClick(window, c);
}

void confirm(QFileDialog* dialog, Confirm how) {
    if (how == Confirm::SaveButton) {
        QTest::mouseClick(saveButton(dialog), Qt::LeftButton);
    } else if (QApplication::activeWindow() == dialog) {
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    } else {
        QTest::keyClick(nameField(dialog), Qt::Key_Return);
    }
}

class SaveDialogTest : public qf::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_EQ(::chdir(root().c_str()), 0);
        for (const char* name : {"a.cs", "ab.cs", "plain", "sub/b.cs"})
            writeFile(name, "old");
    }

    // Runs the dialog and hands it to each step in turn, once it is up and its list shows the
    // folder. A dialog still up after the last step did not take what the user confirmed: it
    // is counted and cancelled.
    struct Outcome {
        bool confirmed = false;
        int stillUp = 0;
    };
    static Outcome run(SaveDialog& dialog,
                       const std::vector<std::function<void(QFileDialog*)>>& steps,
                       OnExistingFile existing = OnExistingFile::Take) {
        Outcome outcome;
        std::size_t next = 0;
        qf::test::handlingModals([&] { outcome.confirmed = dialog.execute(existing); },
                                 [&](QWidget* modal) {
                                     auto* fileDialog = qobject_cast<QFileDialog*>(modal);
                                     ASSERT_TRUE(fileDialog);
                                     if (next == steps.size()) {
                                         ++outcome.stillUp;
                                         fileDialog->reject();
                                         return;
                                     }
                                     auto* list = fileDialog->findChild<QListView*>("listView");
                                     ASSERT_TRUE(QTest::qWaitFor([&] {
                                         return list->model()->rowCount(list->rootIndex()) > 0;
                                     }));
                                     steps[next++](fileDialog);
                                 });
        return outcome;
    }

    static std::function<void(QFileDialog*)> typeAndConfirm(const std::string& typed, Typing typing,
                                                            Confirm how) {
        return [=](QFileDialog* dialog) {
            typeName(dialog, typed, typing);
            confirm(dialog, how);
        };
    }
};

// Bare, relative and full paths, of files that exist or not, listed by the filter or not,
// with an extension or without: Enter or Save takes each the first time, as typed, although
// the dialog offered the name confirmed before (selected in its list).
TEST_F(SaveDialogTest, EveryTypedPathIsTakenAtTheFirstConfirmation) {
    struct Case {
        std::string typed;
        std::string chosen;
    };
    const std::vector<Case> cases = {
        {"new.cs", path("new.cs")},
        {"a.cs", path("a.cs")},
        {"a", path("a")}, // a prefix of names the list shows
        {"plain", path("plain")},
        {"test", path("test")},
        {"sub/b.cs", path("sub/b.cs")},
        {"sub/new.cs", path("sub/new.cs")},
        {"./a.cs", path("./a.cs")},
        {path("a.cs"), path("a.cs")},
        {path("new.cs"), path("new.cs")},
        {path("plain"), path("plain")},
        {path("sub/b.cs"), path("sub/b.cs")},
    };
    for (const Typing typing : {Typing::IntoTheFocusedField, Typing::WhileTheWindowIsInactive}) {
        for (const Confirm how : {Confirm::Enter, Confirm::SaveButton}) {
            for (const Case& c : cases) {
                SCOPED_TRACE((typing == Typing::IntoTheFocusedField ? "focused, " : "inactive, ") +
                             std::string(how == Confirm::Enter ? "Enter: " : "Save: ") + c.typed);
                SaveDialog dialog(nullptr);
                ASSERT_TRUE(run(dialog, {typeAndConfirm("ab.cs", typing, how)}).confirmed);
                const Outcome outcome = run(dialog, {typeAndConfirm(c.typed, typing, how)});
                EXPECT_TRUE(outcome.confirmed);
                EXPECT_EQ(outcome.stillUp, 0);
                EXPECT_EQ(dialog.fileName(), c.chosen);
            }
        }
    }
    EXPECT_EQ(readFile("a.cs"), "old"); // the dialog itself writes nothing
}

// For New, whatever is already there under the name typed (bare, relative, full) is asked about,
// named as the dialog's list shows it. No (Escape) goes back to the dialog with the name as
// typed; Yes takes it. A new name is taken at once, and for Save nothing is ever asked.
TEST_F(SaveDialogTest, AnExistingNameIsAskedAboutOnlyWhenItIsToBeReplaced) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string typed;
        std::string chosen;
        QString question; // empty: none
    };
    const std::vector<Case> cases = {
        {"a.cs", path("a.cs"), "a.cs already exists. Do you want to replace it?"},
        {"sub/b.cs", path("sub/b.cs"), "b.cs already exists. Do you want to replace it?"},
        {"./a.cs", path("./a.cs"), "a.cs already exists. Do you want to replace it?"},
        {path("sub/b.cs"), path("sub/b.cs"), "b.cs already exists. Do you want to replace it?"},
        {"plain", path("plain"), "plain already exists. Do you want to replace it?"},
        {"pipe", path("pipe"), "pipe already exists. Do you want to replace it?"},
        {"new.cs", path("new.cs"), {}},
        {path("sub/new.cs"), path("sub/new.cs"), {}},
    };
    for (const OnExistingFile existing :
         {OnExistingFile::AskBeforeReplacing, OnExistingFile::Take}) {
        const bool asks = existing == OnExistingFile::AskBeforeReplacing;
        for (const Case& c : cases) {
            SCOPED_TRACE((asks ? "New: " : "Save: ") + c.typed);
            SaveDialog dialog(nullptr);
            std::vector<qf::test::BoxSeen> questions;
            int showings = 0;
            bool confirmed = false;
            qf::test::handlingModals(
                [&] { confirmed = dialog.execute(existing); },
                [&](QWidget* modal) {
                    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                        questions.push_back(
                            {box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
                        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
                        // Escape is No; Yes the second time.
                        if (questions.size() == 1)
                            QTest::keyClick(box, Qt::Key_Escape);
                        else
                            box->button(QMessageBox::Yes)->click();
                        return;
                    }
                    auto* shown = qobject_cast<QFileDialog*>(modal);
                    ASSERT_TRUE(shown);
                    ++showings;
                    if (showings == 1) {
                        // The first use shows whichever folder a file dialog showed last.
                        shown->setDirectory(QString::fromStdString(root()));
                        typeAndConfirm(c.typed, Typing::IntoTheFocusedField, Confirm::Enter)(shown);
                    } else if (showings == 2 && questions.size() == 1) {
                        // Back after No, with the name as the user typed it.
                        EXPECT_EQ(nameField(shown)->text().toStdString(), c.typed);
                        confirm(shown, Confirm::SaveButton);
                    } else {
                        shown->reject();
                    }
                });
            const bool asked = asks && !c.question.isEmpty();
            EXPECT_TRUE(confirmed);
            EXPECT_EQ(showings, asked ? 2 : 1);
            ASSERT_EQ(questions.size(), asked ? 2u : 0u);
            for (const qf::test::BoxSeen& question : questions) {
                EXPECT_EQ(question.text, c.question);
                EXPECT_EQ(question.title, "Save As"); // the dialog's own caption
                EXPECT_EQ(question.icon, QMessageBox::Warning);
                EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
            }
            EXPECT_EQ(dialog.fileName(), c.chosen);
        }
    }
}

// A folder typed opens it, as in any file dialog (the first use shows whichever folder a file
// dialog showed last, so this one is typed in full); the name typed next is taken there. The path
// and the filter confirmed are offered at the next use.
TEST_F(SaveDialogTest, AFolderOpensAndThePathAndFilterConfirmedAreOfferedNext) {
    writeFile("sub/notes.txt"); // something for the text filter to list
    SaveDialog dialog(nullptr);
    const Outcome outcome =
        run(dialog, {[this](QFileDialog* shown) {
                         shown->selectNameFilter("Text Files (*.txt)");
                         typeName(shown, path("sub"), Typing::IntoTheFocusedField);
                         confirm(shown, Confirm::Enter);
                     },
                     [this](QFileDialog* shown) {
                         EXPECT_EQ(shown->directory().absolutePath().toStdString(), path("sub"));
                         EXPECT_EQ(nameField(shown)->text(), "");
                         typeAndConfirm("c", Typing::IntoTheFocusedField, Confirm::Enter)(shown);
                     }});
    EXPECT_TRUE(outcome.confirmed);
    EXPECT_EQ(outcome.stillUp, 0);
    EXPECT_EQ(dialog.fileName(), path("sub/c"));
    EXPECT_EQ(dialog.filterIndex(), 3);

    run(dialog, {[this](QFileDialog* shown) {
            EXPECT_EQ(shown->directory().absolutePath().toStdString(), path("sub"));
            EXPECT_EQ(nameField(shown)->text(), "c");
            EXPECT_EQ(shown->selectedNameFilter(), "Text Files (*.txt)");
            shown->reject();
        }});
    EXPECT_EQ(dialog.fileName(), path("sub/c")); // a cancelled use changes nothing
}

// Picking still works: a double click on a file in the dialog's view of the folder takes it.
TEST_F(SaveDialogTest, AFileDoubleClickedInTheDialogIsTaken) {
    SaveDialog dialog(nullptr);
    const Outcome outcome =
        run(dialog, {[this](QFileDialog* shown) {
                shown->setDirectory(QString::fromStdString(root()));
                QAbstractItemView* view = shown->findChild<QAbstractItemView*>(
                    shown->viewMode() == QFileDialog::Detail ? "treeView" : "listView");
                auto* files = qobject_cast<QFileSystemModel*>(view->model());
                ASSERT_TRUE(files);
                // The folder read to its end and sorted, so that no entry moves under the
                // pointer between the two clicks.
                const QModelIndex folder = files->index(QString::fromStdString(root()));
                const QStringList listed = {"sub", "a.cs", "ab.cs"};
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    QStringList names;
                    for (int row = 0; row < files->rowCount(folder); ++row)
                        names << files->index(row, 0, folder).data().toString();
                    return names == listed;
                }));
                const QModelIndex entry = files->index(QString::fromStdString(path("ab.cs")));
                ASSERT_TRUE(QTest::qWaitFor([&] { return view->visualRect(entry).isValid(); }));
                qf::test::doubleClickByHand(view->viewport(), view->visualRect(entry).center());
            }});
    EXPECT_TRUE(outcome.confirmed);
    EXPECT_EQ(outcome.stillUp, 0);
    EXPECT_EQ(dialog.fileName(), path("ab.cs"));
}

// The refinements stand on Qt's internals. A Qt that renamed one of them must fail here, naming
// it, rather than quietly lose what it gave.
TEST(TypedNameDialogParts, ThisQtHasEveryPartTheSaveDialogRefines) {
    const TypedNameDialog dialog(nullptr, OnExistingFile::Take);
    EXPECT_TRUE(dialog.missingParts().isEmpty())
        << "Qt " << qVersion() << "'s file dialog has no "
        << dialog.missingParts().join(", ").toStdString()
        << ": look up what took its place in this Qt's qfiledialog.cpp";
}

// As after a Qt update that renamed them: each part missing, then all of them. The dialog names
// what it missed, still takes a name typed into Qt's field at Enter, and still asks before an
// existing file is replaced.
TEST_F(SaveDialogTest, WithoutQtsPartsATypedNameIsStillTaken) {
    struct Case {
        const char* name;
        QtFileDialogParts parts;
        QStringList missing;
    };
    const std::vector<Case> cases = {
        {"name field", {.nameField = "renamedEdit"}, {"renamedEdit"}},
        {"button box", {.buttonBox = "renamedBox"}, {"renamedBox"}},
        {"slot", {.autoCompleteSlot = "_q_renamed(QString)"}, {"_q_renamed(QString)"}},
        {"all",
         {"renamedEdit", "renamedBox", "_q_renamed(QString)"},
         {"renamedEdit", "renamedBox"}}, // the slot is looked for with the field only
    };
    for (const Case& c : cases) {
        for (const std::string typed : {"new.cs", "sub/b.cs"}) {
            SCOPED_TRACE(std::string(c.name) + " missing: " + typed);
            TypedNameDialog dialog(nullptr, OnExistingFile::AskBeforeReplacing, c.parts);
            EXPECT_EQ(dialog.missingParts(), c.missing);
            dialog.setDirectory(QString::fromStdString(root()));
            int result = QDialog::Rejected;
            int showings = 0;
            std::vector<QString> questions;
            qf::test::handlingModals([&] { result = dialog.exec(); },
                                     [&](QWidget* modal) {
                                         if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                                             questions.push_back(box->text());
                                             box->button(QMessageBox::Yes)->click();
                                             return;
                                         }
                                         if (++showings > 1) {
                                             dialog.reject();
                                             return;
                                         }
                                         // A name typed and rubbed out first: Qt greys
                                         // Save out, which the dialog watches for.
                                         nameField(&dialog)->setText("x");
                                         nameField(&dialog)->clear();
                                         typeAndConfirm(typed, Typing::IntoTheFocusedField,
                                                        Confirm::Enter)(&dialog);
                                     });
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_EQ(showings, 1);
            EXPECT_EQ(dialog.chosen().toStdString(), path(typed));
            EXPECT_EQ(questions.size(), typed == "new.cs" ? 0u : 1u);
        }
    }
}

// Qt's dialog would look at a folder on a drive that hangs on the window's thread: the drive is
// waited for first, with the window answering, and Esc gives the command up before any dialog.
TEST_F(SaveDialogTest, AFolderOnAHungDriveIsWaitedForBeforeTheDialogAndEscGivesUp) {
    if (const std::string why = qf::test::FuseDrive::skipReason(); !why.empty())
        GTEST_SKIP() << "no FUSE drive here: " << why;
    makeDir("remote/base");
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool cancelled = false;
    bool dialogSeen = false;
    {
        qf::test::FuseDrive drive(path("remote"));
        ASSERT_EQ(::chdir((drive.path() + "/base").c_str()), 0);
        // Past the kernel's one-second memory of names and attributes.
        QTest::qWait(1100);
        drive.hang({"all"});
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            dialogSeen = dialogSeen || QApplication::activeModalWidget() != nullptr;
            if (qf::platform::waitingForDrive() && drive.holding("all"))
                QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        });
        poll.start(20);
        // A window frozen on the drive would never get to the Esc: the drive lets go after a
        // while, and the dialog then comes, which fails the test instead of hanging it.
        std::atomic<bool> ended = false;
        std::thread watchdog([&] {
            for (int i = 0; i < 200 && !ended; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            drive.release();
        });
        QTimer::singleShot(0, [&] {
            // Whatever opened, it goes, so that the command ends.
            QTimer* closer = new QTimer(&window);
            QObject::connect(closer, &QTimer::timeout, [] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
            closer->start(200);
        });
        SaveDialog dialog(&window);
        try {
            dialog.execute(OnExistingFile::AskBeforeReplacing);
        } catch (const qf::platform::WaitCancelled&) {
            cancelled = true;
        }
        ended = true;
        watchdog.join();
        ASSERT_EQ(::chdir(root().c_str()), 0);
    }
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(dialogSeen);
}

// A name typed on a drive that hangs is looked up there while the dialog keeps answering: Esc
// leaves the dialog up with the name, and once the drive answers the name is taken.
TEST_F(SaveDialogTest, ANameOnAHungDriveIsLookedUpWhileTheDialogAnswersAndEscKeepsTheDialog) {
    if (const std::string why = qf::test::FuseDrive::skipReason(); !why.empty())
        GTEST_SKIP() << "no FUSE drive here: " << why;
    makeDir("remote/base");
    qf::test::FuseDrive drive(path("remote"));
    const std::string typed = drive.path() + "/base/new.cs";
    SaveDialog dialog(nullptr);
    bool waited = false;
    bool keptAfterEsc = false;
    std::atomic<bool> ended = false;
    // A dialog frozen on the drive would never get to the Esc: the drive lets go after a while,
    // and the name is then taken at the first Enter, which fails the test instead of hanging it.
    std::thread watchdog([&] {
        for (int i = 0; i < 200 && !ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        drive.release();
    });
    const Outcome outcome =
        run(dialog, {[&](QFileDialog* shown) {
                typeName(shown, typed, Typing::IntoTheFocusedField);
                drive.hang({"all"});
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, [&] {
                    if (!waited && qf::platform::waitingForDrive() && drive.holding("all")) {
                        waited = true;
                        QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
                    }
                });
                poll.start(20);
                confirm(shown, Confirm::Enter);
                poll.stop();
                keptAfterEsc =
                    shown->isVisible() && nameField(shown)->text().toStdString() == typed;
                drive.release();
                confirm(shown, Confirm::Enter);
            }},
            OnExistingFile::AskBeforeReplacing);
    ended = true;
    watchdog.join();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(keptAfterEsc);
    EXPECT_TRUE(outcome.confirmed);
    EXPECT_EQ(outcome.stillUp, 0);
    EXPECT_EQ(dialog.fileName(), typed);
}

} // namespace
