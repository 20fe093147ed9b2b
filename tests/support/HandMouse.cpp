#include "support/HandMouse.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace qf::test {

void doubleClickByHand(QWidget* widget, QPoint at, QPoint drift) {
    QWindow* window = widget->window()->windowHandle();
    const auto send = [&](QPoint where, Qt::MouseButtons held, QEvent::Type type) {
        const QPoint local = window->mapFromGlobal(widget->mapToGlobal(where));
        // A millisecond apart, well inside any double-click interval.
        ++QTest::lastMouseTimestamp;
        qt_handleMouseEvent(window, local, window->mapToGlobal(local), held, Qt::LeftButton, type,
                            Qt::NoModifier, QTest::lastMouseTimestamp);
        QCoreApplication::processEvents();
    };
    // Nor does its first press with a click before it.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    send(at, Qt::LeftButton, QEvent::MouseButtonPress);
    send(at, Qt::NoButton, QEvent::MouseButtonRelease);
    send(at, Qt::LeftButton, QEvent::MouseButtonPress);
    send(at + drift, Qt::NoButton, QEvent::MouseButtonRelease);
    // So that the next click, by this or by QTest, does not make a double click of its own.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

} // namespace qf::test
