#pragma once

#include <QAccessible>
#include <vector>

class QObject;

namespace qf::test {

// An event a control sent to assistive technology.
struct AccessibleEventSeen {
    QAccessible::Event type;
    QObject* object;
    int child;
    int cursor; // the caret, for caret and selection events; -1 otherwise
};

// While it lives, accessibility is on (as with a screen reader attached) and every event is
// recorded instead of going to the platform.
class AccessibleEvents {
public:
    AccessibleEvents();
    ~AccessibleEvents();
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // The events since the last take.
    std::vector<AccessibleEventSeen> take();
    // Whether an event of type about child (-1: the object itself) of object came since the
    // last take.
    bool saw(QAccessible::Event type, QObject* object, int child = -1) const;

private:
    QAccessible::UpdateHandler previous_;
    bool wasActive_;
};

} // namespace qf::test
