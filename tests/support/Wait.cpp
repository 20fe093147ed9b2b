#include "support/Wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace qf::test {

void runUntilIdle() {
    QEventLoop loop;
    // Connected after the program's own idle step, so it runs after that step.
    const auto connection =
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &loop, [&loop] { loop.quit(); });
    loop.exec();
    QObject::disconnect(connection);
}

void waitUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace qf::test
