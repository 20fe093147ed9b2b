/*
 * Records accessibility events for tests. The constructor installs record as Qt's update handler
 * and switches the platform's accessibility on. record appends each event to one shared list,
 * which take and saw read. The destructor restores the previous handler and active state. The list
 * is a function-level static because the handler is a plain function with no object to reach.
 */
#include "support/AccessibleEvents.h"

#include <QAccessibleEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <algorithm>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace qf::test {

namespace {

std::vector<AccessibleEventSeen>& recorded() {
    static std::vector<AccessibleEventSeen> events;
    return events;
}

// Qt sends its events only while a screen reader listens, which the platform tells it; the
// public QAccessible::setActive() merely informs observers.
QPlatformAccessibility* platformAccessibility() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

void record(QAccessibleEvent* event) {
    // Only caret and selection events carry a cursor, and only for them is the downcast valid;
    // other types keep -1.
    int cursor = -1;
    if (event->type() == QAccessible::TextCaretMoved ||
        event->type() == QAccessible::TextSelectionChanged)
        cursor = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    recorded().push_back({event->type(), event->object(), event->child(), cursor});
}

} // namespace

AccessibleEvents::AccessibleEvents()
    : previous_(QAccessible::installUpdateHandler(record)), wasActive_(QAccessible::isActive()) {
    recorded().clear();
    if (QPlatformAccessibility* platform = platformAccessibility())
        platform->setActive(true);
}

AccessibleEvents::~AccessibleEvents() {
    if (QPlatformAccessibility* platform = platformAccessibility())
        platform->setActive(wasActive_);
    QAccessible::installUpdateHandler(previous_);
    recorded().clear();
}

std::vector<AccessibleEventSeen> AccessibleEvents::take() {
    std::vector<AccessibleEventSeen> events;
    // Swapping hands the caller every event and leaves the shared list empty, so saw afterwards
    // sees only later events.
    events.swap(recorded());
    return events;
}

bool AccessibleEvents::saw(QAccessible::Event type, QObject* object, int child) const {
    return std::any_of(recorded().begin(), recorded().end(), [&](const AccessibleEventSeen& e) {
        return e.type == type && e.object == object && e.child == child;
    });
}

} // namespace qf::test
