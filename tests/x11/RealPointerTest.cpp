// The mouse as X delivers it: a double click on an entry of another directory starts the
// editor on it and leaves the list with nothing selected, as the Edit button does, also when
// the hand drifts while the button is down.
#include "forms/Sdimain.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/window/ErrorBox.h"
#include "support/FakeEditor.h"
#include "support/windowset/WindowSetFixture.h"
#include "x11/FakeInput.h"
#include "x11/X11Window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <filesystem>

namespace {

// Counts the button releases that reached a widget: the last one ends the gesture.
class ReleaseCounter : public QObject {
public:
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            ++releases;
        return false;
    }
};

class RealPointer : public qf::test::WindowSetTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            << "these tests drive a real X server: run them on the xcb platform";
        QTRY_VERIFY_WITH_TIMEOUT(qf::test::windowManagerRunning(), 20000);
        WindowSetTest::SetUp();
    }
};

TEST_F(RealPointer, ADoubleClickInAnotherDirectoryEndsWithNothingSelected) {
    for (const char* name : {"a.cs", "other/far.cs", "other/near.cs", "other/next.cs"})
        writeFile(name);
    qf::test::writeRecordingProgram(path("durirudo"), path("record"));
    enterListing();
    QTRY_VERIFY_WITH_TIMEOUT(qf::test::activeX11Window() == qf::test::x11Id(SDIAppForm), 10000);
    qf::platform::guarded([&] { tree()->setDirectory(path("other")); });
    ASSERT_EQ(list()->directory(), path("other"));
    SDIAppForm->TabbedNotebook1->setCurrentIndex(1);
    QTRY_VERIFY(list()->isVisible());

    ReleaseCounter counter;
    list()->viewport()->installEventFilter(&counter);
    const int rowHeight = list()->sizeHintForRow(0);
    for (const QPoint drift : {QPoint(0, 0), QPoint(1, 1), QPoint(0, rowHeight)}) {
        SCOPED_TRACE("drift " + std::to_string(drift.y()));
        std::filesystem::remove(path("record"));
        counter.releases = 0;
        const QPoint at = list()->viewport()->mapToGlobal(
            list()->visualRect(list()->model()->index(1, 0)).center());
        qf::test::fakeMoveTo(at);
        qf::test::fakeButton(true);
        qf::test::fakeButton(false);
        qf::test::fakeButton(true);
        if (drift != QPoint())
            qf::test::fakeMoveTo(at + drift);
        qf::test::fakeButton(false);
        QTRY_COMPARE_WITH_TIMEOUT(counter.releases, 2, 10000);
        const auto record = qf::test::waitForRecord(path("record"));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->arguments, std::vector<std::string>{path("other/near.cs")});
        EXPECT_EQ(list()->directory(), path("other"));
        EXPECT_EQ(list()->fileName(), "");
        // Away from the list, so that the next double click starts afresh.
        qf::test::fakeMoveTo(at + QPoint(0, 10 * rowHeight));
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }
}

} // namespace
