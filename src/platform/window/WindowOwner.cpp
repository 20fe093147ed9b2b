#include "platform/window/WindowOwner.h"

#include "platform/window/X11WindowHints.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace qf::platform {

namespace {

constexpr const char* kBelongs = "qfBelongsToShownWindow";

void attach(QWidget* dialog) {
    QWidget* owner = shownOwnerWindow();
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
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            attach(static_cast<QWidget*>(watched));
        return false;
    }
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
    dialog->installEventFilter(new ShowWatcher(dialog));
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
