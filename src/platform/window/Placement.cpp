#include "platform/window/Placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace qf::platform {

void CentreOnFirstShow::apply(QWidget* window) {
    if (done_)
        return;
    done_ = true;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

namespace {

// Asked of the window system each time: a widget keeps the frame it first saw, which may be
// from before the window manager framed the window.
QMargins decorationOf(const QWidget* window) {
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

QMargins decorationOfShownWindows() {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !decorationOf(window).isNull())
            return decorationOf(window);
    }
    return {};
}

} // namespace

void centreOver(QWidget* window, const QWidget* over) {
    QRect area;
    if (over && over->isVisible()) {
        area = over->geometry().marginsAdded(decorationOf(over));
    } else {
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    const QMargins decoration = decorationOfShownWindows();
    QRect frame = window->geometry().marginsAdded(decoration);
    frame.moveCenter(area.center());
    // The client's own geometry: before the first mapping Qt cannot turn a frame position into
    // one, and the window manager puts the frame around the client where it is.
    window->setGeometry(frame.marginsRemoved(decoration));
}

void placeAtDesignFrame(QWidget* window, const QRect& outerFrame) {
    constexpr int border = 4;
    constexpr int caption = 19;
    window->move(outerFrame.topLeft());
    window->resize(outerFrame.width() - 2 * border, outerFrame.height() - 2 * border - caption);
}

} // namespace qf::platform
