/*
 * Before the shared fixture makes the windows, checks that the app runs on the xcb platform and
 * waits for a window manager.
 */
#include "x11/RealWindowSet.h"

#include "x11/X11Window.h"

#include <QGuiApplication>
#include <QTest>

namespace qf::test {

void RealWindowSetTest::SetUp() {
    ASSERT_TRUE(qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        << "these tests drive a real X server: run them on the xcb platform";
    // Waits up to 20 seconds. A failed ASSERT returns from SetUp, so the windows are made only
    // once both checks pass.
    ASSERT_TRUE(QTest::qWaitFor([] { return windowManagerRunning(); }, 20000));
    WindowSetTest::SetUp();
}

} // namespace qf::test
