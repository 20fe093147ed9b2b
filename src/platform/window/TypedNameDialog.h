#pragma once

#include "platform/window/SaveDialog.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace qf::platform {

// The parts of Qt's own file dialog that TypedNameDialog refines, by the names this Qt gives
// them. They are Qt's internals: a later Qt may rename them, so each is looked up and checked,
// and the dialog goes without the refinement a missing one enables.
struct QtFileDialogParts {
    // The name field: with it, the text typed is the answer; without it, Qt's own reading of
    // the selection and the field answers.
    const char* nameField = "fileNameEdit";
    // The button box holding Save: with it, Save stays enabled while a name is typed.
    const char* buttonBox = "buttonBox";
    // The slot that selects in the list what the name typed so far matches, and writes that
    // selection back into the field while the field lacks the focus. Cut off from the field,
    // the list selects only what the user clicks.
    const char* autoCompleteSlot = "_q_autoCompleteFileName(QString)";
};

// Qt's own save dialog, where the name field is the answer: the path as typed, relative to the
// folder shown; an existing folder typed is opened instead; anything else is taken at the first
// Enter or Save, with no extension added. Asked to, it asks before an existing file is taken.
class TypedNameDialog : public QFileDialog {
public:
    TypedNameDialog(QWidget* owner, OnExistingFile existing, const QtFileDialogParts& parts = {});

    // The path confirmed; empty until then.
    const QString& chosen() const { return chosen_; }
    // The parts of Qt's dialog that were not found, each by its name; empty in the Qt this
    // program is built for.
    const QStringList& missingParts() const { return missing_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString answer() const;
    QString resolved(const QString& typed) const;
    bool replaceConfirmed(const QString& path);

    OnExistingFile existing_;
    QLineEdit* nameField_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QWidget* completionList_ = nullptr;
    QStringList missing_;
    QString chosen_;
};

} // namespace qf::platform
