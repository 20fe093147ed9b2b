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
#include "x11/RealWindowSet.h"
#include "x11/X11Window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <filesystem>

namespace {

// The mouse events that reached a widget, by type.
class MouseEventCount : public QObject {
public:
    int of(QEvent::Type type) const { return static_cast<int>(seen_.count(type)); }
    void clear() { seen_.clear(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (dynamic_cast<QMouseEvent*>(event))
            seen_.push_back(event->type());
        return false;
    }

private:
    QList<QEvent::Type> seen_;
};

using RealPointer = qf::test::RealWindowSetTest;

TEST_F(RealPointer, ADoubleClickInAnotherDirectoryEndsWithNothingSelected) {
    for (const char* name : {"a.cs", "other/far.cs", "other/near.cs", "other/next.cs"})
        writeFile(name);
    qf::test::writeRecordingProgram(path("durirudo"), path("record"));
    enterListing();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return qf::test::activeX11Window() == qf::test::x11Id(SDIAppForm); }, 10000));
    qf::platform::guarded([&] { tree()->setDirectory(path("other")); });
    ASSERT_EQ(list()->directory(), path("other"));
    SDIAppForm->TabbedNotebook1->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(SDIAppForm));

    MouseEventCount events;
    list()->viewport()->installEventFilter(&events);
    // Each step is taken by the program before the hand makes the next, as a hand is slower
    // than the program; the whole double click stays well inside the double-click interval.
    const auto step = [&](const std::function<void()>& act, QEvent::Type arrives, int count) {
        act();
        return QTest::qWaitFor([&] { return events.of(arrives) == count; }, 10000);
    };
    const int rowHeight = list()->sizeHintForRow(0);
    for (const QPoint drift : {QPoint(0, 0), QPoint(1, 1), QPoint(0, rowHeight)}) {
        SCOPED_TRACE("drift " + std::to_string(drift.y()));
        std::filesystem::remove(path("record"));
        // The pointer on the entry as far as X and the program know: the window manager may
        // still move the window by its border when the program first worked the point out.
        const auto entryCentre = [] {
            return list()->viewport()->mapToGlobal(
                list()->visualRect(list()->model()->index(1, 0)).center());
        };
        QPoint at;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (entryCentre() != at) {
                    at = entryCentre();
                    qf::test::fakeMoveTo(at);
                    return false;
                }
                return list()->viewport()->underMouse();
            },
            10000));
        events.clear();
        const auto button = [](bool down) { return [down] { qf::test::fakeButton(down); }; };
        ASSERT_TRUE(step(button(true), QEvent::MouseButtonPress, 1));
        ASSERT_TRUE(step(button(false), QEvent::MouseButtonRelease, 1));
        ASSERT_TRUE(step(button(true), QEvent::MouseButtonDblClick, 1));
        if (drift != QPoint()) {
            ASSERT_TRUE(step([&] { qf::test::fakeMoveTo(at + drift); }, QEvent::MouseMove, 1));
        }
        ASSERT_TRUE(step(button(false), QEvent::MouseButtonRelease, 2));

        const auto record = qf::test::waitForRecord(path("record"));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->arguments, std::vector<std::string>{path("other/near.cs")});
        EXPECT_EQ(list()->directory(), path("other"));
        EXPECT_EQ(list()->fileName(), "");
        // The next double click starts afresh.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }
}

} // namespace
