#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QObject>

namespace qf::platform {

// Screen readers reach a widget that draws itself through an interface of its own; Qt asks each
// installed factory by class name.
template <typename Widget, typename Interface>
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(Widget::staticMetaObject.className()) && object->isWidgetType())
        return new Interface(static_cast<Widget*>(object));
    return nullptr;
}

// Installs that factory once, however many such widgets are made.
template <typename Widget, typename Interface> void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory<Widget, Interface>);
        return true;
    }();
    (void)installed;
}

} // namespace qf::platform
