#include "platform/window/BrowsingWaits.h"

#include "platform/text/DisplayText.h"
#include "platform/window/DriveWait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <sys/stat.h>

namespace qf::platform {

There whatIsThere(const QString& path) {
    const std::string bytes = fromTyped(path);
    return waitForDrive(bytes, [bytes] {
        struct stat status {};
        if (::stat(bytes.c_str(), &status) != 0)
            return There::Nothing;
        return S_ISDIR(status.st_mode) ? There::Folder : There::SomethingElse;
    });
}

QMetaMethod cutOffQtSlot(QObject& sender, const QMetaMethod& signal, QFileDialog& dialog,
                         const char* slot) {
    const QMetaObject& meta = *dialog.metaObject();
    const int index = meta.indexOfSlot(QMetaObject::normalizedSignature(slot).constData());
    if (index < 0 || !QObject::disconnect(&sender, signal, &dialog, meta.method(index)))
        return {};
    return meta.method(index);
}

namespace {

// The names this Qt gives the dialog's parts and the slots they are connected to.
constexpr const char* kListView = "listView";
constexpr const char* kDetailView = "treeView";
constexpr const char* kLookIn = "lookInCombo";
constexpr const char* kSidebar = "sidebar";
constexpr const char* kSidebarSignal = "goToUrl(QUrl)";
constexpr const char* kModel = "qt_filesystem_model";
constexpr const char* kEnterSlot = "_q_enterDirectory(QModelIndex)";
constexpr const char* kLookInSlot = "_q_goToDirectory(QString)";
constexpr const char* kSidebarSlot = "_q_goToUrl(QUrl)";
constexpr const char* kBackSlot = "_q_navigateBackward()";
constexpr const char* kForwardSlot = "_q_navigateForward()";
constexpr const char* kParentSlot = "_q_navigateToParent()";
constexpr const char* kHomeSlot = "_q_goHome()";
constexpr const char* kCurrentSlot = "_q_currentChanged(QModelIndex)";
constexpr const char* kSelectedSlot = "_q_selectionChanged()";
constexpr const char* kNameChangedSlot = "_q_updateOkButton()";

// How often steps held behind another's wait look again whether it has ended.
constexpr int kRetryMs = 20;

QString pathOf(const QModelIndex& entry) {
    return entry.data(QFileSystemModel::FilePathRole).toString();
}

QMetaMethod signalOf(QObject* sender, const char* signature) {
    if (!sender)
        return {};
    const QMetaObject& meta = *sender->metaObject();
    return meta.method(meta.indexOfSignal(signature));
}

} // namespace

BrowsingWaits::BrowsingWaits(QFileDialog& dialog, QLineEdit* nameField,
                             std::function<QString()> named)
    : QObject(&dialog), dialog_(dialog) {
    // A folder opened in the list or the detail view: Enter or a double click.
    for (const char* name : {kListView, kDetailView}) {
        auto* view = dialog.findChild<QAbstractItemView*>(QLatin1String(name));
        const QMetaMethod enter = takeOver(
            view, QMetaMethod::fromSignal(&QAbstractItemView::activated), kEnterSlot, name);
        if (!enter.isValid())
            continue;
        enter_ = enter;
        // A click on an entry makes it the current one and selects it, each of which has Qt
        // look it up (the views share their selection).
        if (!current_.isValid() && !selected_.isValid())
            watchSelection(view->selectionModel(), name);
        connect(view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
            afterThisEvent([this, entry = QPersistentModelIndex(index)] {
                if (entry.isValid() && answered(pathOf(entry)))
                    run(enter_, Q_ARG(QModelIndex, QModelIndex(entry)));
            });
        });
        // Qt's own keys for Parent (Backspace) and Back (Alt+Left).
        view->installEventFilter(this);
    }

    auto* lookIn = dialog.findChild<QComboBox*>(QLatin1String(kLookIn));
    lookIn_ =
        takeOver(lookIn, QMetaMethod::fromSignal(&QComboBox::textActivated), kLookInSlot, kLookIn);
    if (lookIn_.isValid()) {
        // Its entries show the folders' paths; "Computer" is none.
        connect(lookIn, &QComboBox::textActivated, this, [this, lookIn](const QString& text) {
            if (answered(text))
                run(lookIn_, Q_ARG(QString, text));
            else
                // The box shows the entry picked; its first is the folder still shown.
                lookIn->setCurrentIndex(0);
        });
        lookIn->installEventFilter(this);
    }

    auto* sidebar = dialog.findChild<QObject*>(QLatin1String(kSidebar));
    const QMetaMethod toUrl = signalOf(sidebar, kSidebarSignal);
    sidebar_ = takeOver(toUrl.isValid() ? sidebar : nullptr, toUrl, kSidebarSlot, kSidebar);
    if (sidebar_.isValid())
        connect(sidebar, toUrl, this,
                metaObject()->method(metaObject()->indexOfSlot("goToUrl(QUrl)")));

    const QMetaMethod clicked = QMetaMethod::fromSignal(&QAbstractButton::clicked);
    const auto button = [&](const char* name, const char* slot, QMetaMethod& step,
                            void (BrowsingWaits::*go)()) {
        auto* pressed = dialog.findChild<QAbstractButton*>(QLatin1String(name));
        step = takeOver(pressed, clicked, slot, name);
        if (step.isValid())
            connect(pressed, &QAbstractButton::clicked, this, go);
    };
    button("backButton", kBackSlot, back_, &BrowsingWaits::goBack);
    button("forwardButton", kForwardSlot, forward_, &BrowsingWaits::goForward);
    button("toParentButton", kParentSlot, parent_, &BrowsingWaits::goToParent);

    // Parent (Ctrl+Up) and Home (Ctrl+Shift+H) by key are the dialog's actions.
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    bool parentByKey = false;
    for (QAction* action : dialog.actions()) {
        if (cutOffQtSlot(*action, triggered, dialog, kParentSlot).isValid()) {
            parentByKey = true;
            connect(action, &QAction::triggered, this, &BrowsingWaits::goToParent);
        } else if (const QMetaMethod home = cutOffQtSlot(*action, triggered, dialog, kHomeSlot);
                   home.isValid()) {
            home_ = home;
            connect(action, &QAction::triggered, this, [this] {
                if (answered(QDir::homePath()))
                    run(home_);
            });
        }
    }
    if (!parentByKey)
        missing_ << QLatin1String(kParentSlot);
    if (!home_.isValid())
        missing_ << QLatin1String(kHomeSlot);

    // Each change of the name, typed or taken from the list, has Qt look up what it names.
    if (nameField) {
        nameChanged_ = takeOver(nameField, QMetaMethod::fromSignal(&QLineEdit::textChanged),
                                kNameChangedSlot, "fileNameEdit");
        if (nameChanged_.isValid())
            connect(nameField, &QLineEdit::textChanged, this, [this, named = std::move(named)] {
                if (answered(named()))
                    run(nameChanged_);
            });
    }

    // Back and Forward go through the folders shown; those are followed here as Qt does.
    if (auto* model = dialog.findChild<QFileSystemModel*>(QLatin1String(kModel))) {
        shown(model->rootPath());
        connect(model, &QFileSystemModel::rootPathChanged, this, &BrowsingWaits::shown);
    } else {
        missing_ << QLatin1String(kModel);
    }
}

void BrowsingWaits::watchSelection(QItemSelectionModel* selection, const char* part) {
    current_ = takeOver(selection, QMetaMethod::fromSignal(&QItemSelectionModel::currentChanged),
                        kCurrentSlot, part);
    if (current_.isValid())
        connect(selection, &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& index) {
                    afterThisEvent([this, entry = QPersistentModelIndex(index)] {
                        if (answered(pathOf(entry)))
                            run(current_, Q_ARG(QModelIndex, QModelIndex(entry)));
                    });
                });
    selected_ = takeOver(selection, QMetaMethod::fromSignal(&QItemSelectionModel::selectionChanged),
                         kSelectedSlot, part);
    if (selected_.isValid())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this, selection] {
            afterThisEvent([this, selection = QPointer<QItemSelectionModel>(selection)] {
                const QModelIndexList rows =
                    selection ? selection->selectedRows() : QModelIndexList();
                if (answered(rows.isEmpty() ? QString() : pathOf(rows.front())))
                    run(selected_);
            });
        });
}

void BrowsingWaits::afterThisEvent(std::function<void()> step) {
    pending_.push_back(std::move(step));
    QMetaObject::invokeMethod(this, &BrowsingWaits::runPending, Qt::QueuedConnection);
}

// One step at a time: a step that waits runs the event loop, where the next would otherwise
// start a wait inside its wait.
void BrowsingWaits::runPending() {
    if (waitingForDrive()) {
        QTimer::singleShot(kRetryMs, this, &BrowsingWaits::runPending);
        return;
    }
    while (!pending_.empty()) {
        const std::function<void()> step = std::move(pending_.front());
        pending_.pop_front();
        step();
    }
}

QMetaMethod BrowsingWaits::takeOver(QObject* sender, const QMetaMethod& signal, const char* slot,
                                    const char* part) {
    QMetaMethod qtSlot;
    if (!sender)
        missing_ << QLatin1String(part);
    else if (qtSlot = cutOffQtSlot(*sender, signal, dialog_, slot); !qtSlot.isValid())
        missing_ << QLatin1String(slot);
    return qtSlot;
}

bool BrowsingWaits::answered(const QString& path) {
    // Qt looks at the folder shown too, whatever it goes to: its canonical path.
    QStringList looked = {dialog_.directory().absolutePath()};
    if (path != looked.front())
        looked << path;
    try {
        // "Computer", which is no folder, answers at once.
        for (const QString& one : looked)
            if (QDir::isAbsolutePath(one))
                static_cast<void>(whatIsThere(one));
    } catch (const WaitCancelled&) {
        return false;
    }
    return true;
}

void BrowsingWaits::run(const QMetaMethod& qtSlot, QGenericArgument argument) {
    qtSlot.invoke(&dialog_, Qt::DirectConnection, argument);
}

void BrowsingWaits::goToUrl(const QUrl& url) {
    if (answered(url.toLocalFile()))
        run(sidebar_, Q_ARG(QUrl, url));
}

void BrowsingWaits::goBack() {
    if (at_ <= 0 || !answered(shown_.at(at_ - 1)))
        return;
    // Before Qt's step, which shows the folder this already knows.
    --at_;
    run(back_);
}

void BrowsingWaits::goForward() {
    if (at_ + 1 >= shown_.size() || !answered(shown_.at(at_ + 1)))
        return;
    ++at_;
    run(forward_);
}

void BrowsingWaits::goToParent() {
    const QDir folder = dialog_.directory();
    if (answered(folder.isRoot() ? QString() : QDir::cleanPath(folder.absolutePath() + "/..")))
        run(parent_);
}

// As Qt keeps its history: Back and Forward show the folder they went to, any other step drops
// the folders after the one shown and adds its own.
void BrowsingWaits::shown(const QString& folder) {
    if (at_ >= 0 && shown_.at(at_) == folder)
        return;
    shown_.resize(at_ + 1);
    shown_.append(folder);
    ++at_;
}

bool BrowsingWaits::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace && parent_.isValid()) {
        goToParent();
        return true;
    }
    if ((key->key() == Qt::Key_Back ||
         (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier)) &&
        back_.isValid()) {
        goBack();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qf::platform
