#include "support/Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace qf::test {

void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void waitUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace qf::test
