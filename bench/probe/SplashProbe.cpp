// Loaded into a program with LD_PRELOAD, it reports on the descriptor named by
// QUILLFEN_PROBE_FD the monotonic clock, in nanoseconds, when the program's first window has
// been painted for its first exposure ("painted="), and when the event loop then first waits
// for input ("ready="), and ends the program there. The program itself is not changed: the
// application's loop is told apart from a loop the program runs before it (waiting for a drive,
// say) by standing in for QApplication::exec(), which hands on to Qt's own.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool inApplicationLoop = false;

void report(const char* what) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = std::getenv("QUILLFEN_PROBE_FD");
    if (fd)
        ::dprintf(std::atoi(fd), "%s=%lld\n", what,
                  static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
}

class Probe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        // The window handles its exposure here, painting what it shows, and the clock is read
        // once that is done.
        QCoreApplication::instance()->removeEventFilter(this);
        watched->event(event);
        if (!static_cast<QWindow*>(watched)->isExposed()) {
            QCoreApplication::instance()->installEventFilter(this);
            return true;
        }
        report("painted");
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, [] {
                             if (!inApplicationLoop)
                                 return;
                             report("ready");
                             ::_exit(0);
                         });
        return true;
    }
};

void install() {
    QCoreApplication::instance()->installEventFilter(new Probe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)

int QApplication::exec() {
    using Exec = int (*)();
    static const auto qtsOwn =
        reinterpret_cast<Exec>(::dlsym(RTLD_NEXT, "_ZN12QApplication4execEv"));
    inApplicationLoop = true;
    return qtsOwn();
}
