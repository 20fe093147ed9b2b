#include "platform/window/WindowOwner.h"

#include "platform/window/X11WindowHints.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace qf::platform {

namespace {

constexpr const char* kBelongs = "qfBelongsToShownWindow";

void attach(QWidget* dialog, QWidget* owner) {
    if (!owner || owner == dialog)
        return;
    dialog->winId();
    owner->winId();
    dialog->windowHandle()->setTransientParent(owner->windowHandle());
    skipTaskbar(dialog);
}

// Runs at the Show event, before the window is mapped, so that the window manager sees the
// owner and the state from the start.
class ShowWatcher : public QObject {
public:
    // With no fixed owner, the owner is the window shown at each showing.
    ShowWatcher(QObject* parent, QWidget* owner) : QObject(parent), owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            attach(static_cast<QWidget*>(watched), owner_ ? owner_.data() : shownOwnerWindow());
        return false;
    }

private:
    QPointer<QWidget> owner_;
};

} // namespace

QWidget* shownOwnerWindow() {
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() != Qt::Window)
            continue;
        if (window->isActiveWindow())
            return window;
        if (!shown)
            shown = window;
    }
    return shown;
}

void belongToShownWindow(QWidget* dialog) {
    dialog->setProperty(kBelongs, true);
    dialog->installEventFilter(new ShowWatcher(dialog, nullptr));
}

void belongToWindow(QWidget* dialog, QWidget* owner) {
    if (!owner) {
        belongToShownWindow(dialog);
        return;
    }
    dialog->installEventFilter(new ShowWatcher(dialog, owner));
}

void followShownWindow() {
    QWidget* owner = shownOwnerWindow();
    if (!owner)
        return;
    owner->winId();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->property(kBelongs).toBool() || !window->windowHandle())
            continue;
        window->windowHandle()->setTransientParent(owner->windowHandle());
        updateTransientFor(window);
        // A window manager stacks a transient above its owner when it maps it, not when the
        // owner changes later.
        window->raise();
    }
}

} // namespace qf::platform
