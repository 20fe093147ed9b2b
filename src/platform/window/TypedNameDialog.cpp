#include "platform/window/TypedNameDialog.h"

#include "platform/window/BrowsingWaits.h"
#include "platform/window/DriveWait.h"
#include "platform/window/NamedFileKinds.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace qf::platform {

namespace {

// Cuts Qt's auto-selection in the list off from the name field; false when this Qt has no such
// slot or no longer connects it there.
bool cutAutoCompletion(QFileDialog& dialog, QLineEdit& field, const char* slot) {
    return cutOffQtSlot(field, QMetaMethod::fromSignal(&QLineEdit::textChanged), dialog, slot)
        .isValid();
}

} // namespace

// Qt's dialog answers with the entries selected in its list before the name typed, and that
// selection follows the typing only while the name field has the focus: entries matched on the
// way (the folders of a full path among them) stay selected. Save then greys out and Enter does
// nothing, or another file than the one typed is taken. Here the name field is the answer.
TypedNameDialog::TypedNameDialog(QWidget* owner, OnExistingFile existing,
                                 const QtFileDialogParts& parts)
    : QFileDialog(owner), existing_(existing) {
    setOption(QFileDialog::DontUseNativeDialog);
    // Qt's own question would come after its own reading of the selection; ours is asked about
    // the name this dialog takes.
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // Shared by every dialog and kept to the end, as the listing's thread may still ask it while
    // a dialog goes.
    static NamedFileKinds kinds;
    setIconProvider(&kinds);

    // Without the field there is nothing to cut the slot off from, nor a completion list.
    nameField_ = findChild<QLineEdit*>(QLatin1String(parts.nameField));
    if (!nameField_) {
        missing_ << QLatin1String(parts.nameField);
    } else {
        if (!cutAutoCompletion(*this, *nameField_, parts.autoCompleteSlot))
            missing_ << QLatin1String(parts.autoCompleteSlot);
        // The completion list is asked for now so that this filter sees its keys before it.
        if (QCompleter* completer = nameField_->completer()) {
            completionList_ = completer->popup();
            completionList_->installEventFilter(this);
        }
    }
    if (auto* buttons = findChild<QDialogButtonBox*>(QLatin1String(parts.buttonBox)))
        saveButton_ = buttons->button(QDialogButtonBox::Save);
    if (saveButton_)
        saveButton_->installEventFilter(this);
    else
        missing_ << QLatin1String(parts.buttonBox);
    missing_ << (new BrowsingWaits(*this, nameField_, [this] { return answer(); }))->missingParts();
    if (!missing_.isEmpty())
        qWarning("Qt's file dialog has changed: %s not found; the save dialog goes without them",
                 qUtf8Printable(missing_.join(QLatin1String(", "))));
}

void TypedNameDialog::accept() {
    const QString path = answer();
    if (path.isEmpty())
        return;
    There there = There::Nothing;
    try {
        there = whatIsThere(path);
    } catch (const WaitCancelled&) {
        // Given up: the dialog stays, with the name as typed.
        return;
    }
    if (there == There::Folder) {
        setDirectory(path);
        if (nameField_)
            nameField_->clear();
        return;
    }
    // A FIFO, device or socket is no file to lose, but it is asked about all the same: the name
    // is taken, and Yes agrees to New writing into it as before.
    if (existing_ == OnExistingFile::AskBeforeReplacing && there == There::SomethingElse &&
        !replaceConfirmed(path))
        return;
    chosen_ = path;
    QDialog::accept();
}

bool TypedNameDialog::eventFilter(QObject* watched, QEvent* event) {
    // Qt greys Save out whenever its own reading of the selection finds no file; a name in the
    // field is always something to confirm.
    if (watched == saveButton_ && event->type() == QEvent::EnabledChange &&
        !saveButton_->isEnabled() && nameField_ && !nameField_->text().isEmpty())
        saveButton_->setEnabled(true);
    // Enter in the completion list confirms what the field shows (an entry walked to with the
    // arrow keys is shown there already) instead of only closing the list.
    if (watched == completionList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            completionList_->hide();
            accept();
            return true;
        }
    }
    return QFileDialog::eventFilter(watched, event);
}

QString TypedNameDialog::answer() const {
    if (!nameField_)
        return selectedFiles().value(0);
    const QString typed = nameField_->text();
    return typed.isEmpty() ? QString() : resolved(typed);
}

QString TypedNameDialog::resolved(const QString& typed) const {
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        return QDir::homePath() + typed.mid(1);
    if (QDir::isAbsolutePath(typed))
        return typed;
    const QString folder = directory().absolutePath();
    return folder.endsWith(QLatin1Char('/')) ? folder + typed : folder + '/' + typed;
}

// The desktop's usual question, naming the file as the dialog's list shows it: the folder is
// the one the user is looking at or has just typed.
bool TypedNameDialog::replaceConfirmed(const QString& path) {
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QStringLiteral("%1 already exists. Do you want to replace it?")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, this);
    // Enter pressed once too often must not cost the file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace qf::platform
