#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QFileDialog;
class QItemSelectionModel;
class QLineEdit;
class QUrl;

namespace qf::platform {

enum class There { Nothing, Folder, SomethingElse };

// What is under that name, links followed, asked on its drive's thread (WaitCancelled when the
// user gives it up): the bytes the file would be written through, so that a name that is not
// UTF-8 is looked up as it is on disk.
There whatIsThere(const QString& path);

// Cuts the dialog's slot (by this Qt's signature) off from sender's signal and gives it, to be
// called in its place; an invalid method when this Qt has no such slot or no longer connects it
// there.
QMetaMethod cutOffQtSlot(QObject& sender, const QMetaMethod& signal, QFileDialog& dialog,
                         const char* slot);

// Qt's own file dialog looks at the folder it is taken to, and at the entry clicked or the name
// typed, on the window's thread, where a drive that hangs would freeze the window. Here every
// way the user takes it to another folder (a folder opened in its list, the Look in box, the
// sidebar, Back, Forward, Parent and Home, by mouse or key), a click on an entry and each change
// of the name first look them up on their drive's thread, where the window answers and Esc
// gives the step up: the dialog stays on the folder it showed. Once the drive has answered, Qt
// finds them in the kernel's caches.
class BrowsingWaits : public QObject {
    Q_OBJECT
public:
    // named gives the path the name field names, relative to the folder shown.
    BrowsingWaits(QFileDialog& dialog, QLineEdit* nameField, std::function<QString()> named);
    // The parts of Qt's dialog that were not found, each by its name: those ways go to Qt
    // directly.
    const QStringList& missingParts() const { return missing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void goToUrl(const QUrl& url);

private:
    // Cuts Qt's slot off from sender's signal and gives it; an invalid method, part or slot
    // named among the missing ones, when either is not found.
    QMetaMethod takeOver(QObject* sender, const QMetaMethod& signal, const char* slot,
                         const char* part);
    void watchSelection(QItemSelectionModel* selection, const char* part);
    // Runs step once the event being handled has ended, outside Qt's handling of a click, and
    // after the steps before it: a wait inside a press left the views deaf to the double click.
    void afterThisEvent(std::function<void()> step);
    void runPending();
    // Whether folder's drive has answered for it, looked up on the drive's thread; false when
    // the user gave the wait up.
    bool answered(const QString& folder);
    void run(const QMetaMethod& qtSlot, QGenericArgument argument = QGenericArgument());
    void goBack();
    void goForward();
    void goToParent();
    void shown(const QString& folder);

    QFileDialog& dialog_;
    QStringList missing_;
    // Qt's slots, each called once the folder it goes to has answered.
    QMetaMethod enter_, lookIn_, sidebar_, back_, forward_, parent_, home_, current_, selected_,
        nameChanged_;
    // The folders shown, in order, as Back and Forward go through them: where each leads.
    QStringList shown_;
    std::deque<std::function<void()>> pending_;
    qsizetype at_ = -1;
};

} // namespace qf::platform
