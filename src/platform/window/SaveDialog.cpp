#include "platform/window/SaveDialog.h"

#include "platform/text/DisplayText.h"
#include "platform/window/WindowOwner.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

namespace qf::platform {

namespace {

const QStringList& filters() {
    static const QStringList list = {QStringLiteral("CS Files (*.cs)"),
                                     QStringLiteral("Vol Files (*.vol)"),
                                     QStringLiteral("Text Files (*.txt)")};
    return list;
}

// Qt's dialog answers with the entries selected in its list before the name typed, and that
// selection follows the typing only while the name field has the focus: entries matched on the
// way (the folders of a full path among them) stay selected. Save then greys out and Enter
// does nothing, or another file than the one typed is taken. Here the name field is the answer:
// the path as typed, relative to the folder shown; an existing folder is opened instead, as in
// Qt's dialog; anything else is taken at once, with no question and no extension added.
class TypedNameDialog : public QFileDialog {
public:
    explicit TypedNameDialog(QWidget* owner) : QFileDialog(owner) {
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontConfirmOverwrite);
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        nameField_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Qt selects in its list what the name typed so far matches, and while the field lacks
        // the focus (a completion list can take it on an X server) it writes the selection back
        // into the field, a bare name in place of the path being typed. The list then selects
        // only what the user clicks.
        QObject::disconnect(nameField_, SIGNAL(textChanged(QString)), this,
                            SLOT(_q_autoCompleteFileName(QString)));
        saveButton_ = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                          ->button(QDialogButtonBox::Save);
        saveButton_->installEventFilter(this);
        // The completion list is asked for now so that this filter sees its keys before it.
        if (QCompleter* completer = nameField_->completer())
            completer->popup()->installEventFilter(this);
    }

    // The path confirmed; empty until then.
    const QString& chosen() const { return chosen_; }

    void accept() override {
        const QString typed = nameField_->text();
        if (typed.isEmpty())
            return;
        const QString path = resolved(typed);
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            nameField_->clear();
            return;
        }
        chosen_ = path;
        QDialog::accept();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt greys Save out whenever its own reading of the selection finds no file; a name in
        // the field is always something to confirm.
        if (watched == saveButton_ && event->type() == QEvent::EnabledChange &&
            !saveButton_->isEnabled() && !nameField_->text().isEmpty())
            saveButton_->setEnabled(true);
        // Enter in the completion list confirms what the field shows (an entry walked to with
        // the arrow keys is shown there already) instead of only closing the list.
        if (watched != saveButton_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                static_cast<QWidget*>(watched)->hide();
                accept();
                return true;
            }
        }
        return QFileDialog::eventFilter(watched, event);
    }

private:
    QString resolved(const QString& typed) const {
        if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
            return QDir::homePath() + typed.mid(1);
        if (QDir::isAbsolutePath(typed))
            return typed;
        const QString folder = directory().absolutePath();
        return folder.endsWith(QLatin1Char('/')) ? folder + typed : folder + '/' + typed;
    }

    QLineEdit* nameField_;
    QPushButton* saveButton_;
    QString chosen_;
};

} // namespace

SaveDialog::SaveDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool SaveDialog::execute() {
    // Qt's own dialog rather than the desktop's: it behaves the same everywhere and a test can
    // drive it.
    TypedNameDialog dialog(owner_);
    belongToShownWindow(&dialog);
    dialog.setNameFilters(filters());
    dialog.selectNameFilter(filters().at(filterIndex_ - 1));
    if (!fileName_.empty())
        dialog.selectFile(toDisplay(fileName_));
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return false;
    const std::string chosen = fromTyped(dialog.chosen());
    if (chosen.size() > maxPathLength)
        return false;
    fileName_ = chosen;
    filterIndex_ =
        std::max(1, static_cast<int>(filters().indexOf(dialog.selectedNameFilter())) + 1);
    return true;
}

} // namespace qf::platform
