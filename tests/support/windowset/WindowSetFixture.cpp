/*
 * Gives each test the window set started from its temporary directory. prepareStart makes the
 * directory current, sets the application title and starts watching for modal windows the test did
 * not expect; startIn or startAsTheProgramDoes then creates the windows. enterMainWindow clicks
 * past the first window and waits for the start-up tick. TearDown checks the watcher, destroys the
 * set and hands over to the base class last.
 */
#include "support/windowset/WindowSetFixture.h"

#include "forms/About.h"
#include "forms/Sdimain.h"
#include "forms/WindowSet.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/window/ApplicationTitle.h"

#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace qf::test {

void WindowSetTest::TearDown() {
    // The watcher is checked before the windows are destroyed. front() is safe to read here
    // because gtest streams the message only when seen() is not empty.
    if (unexpected_) {
        EXPECT_TRUE(unexpected_->seen().empty())
            << "a window came up that the test did not expect: "
            << unexpected_->seen().front().toStdString();
        unexpected_.reset();
    }
    qf::forms::destroyWindowSet();
    TempDirTest::TearDown();
}

void WindowSetTest::prepareStart(const std::string& dir) {
    // Changing directory comes first, so the windows created afterwards take this directory as
    // their start-up directory.
    ASSERT_EQ(::chdir(dir.c_str()), 0) << dir;
    unexpected_ = std::make_unique<UnexpectedModals>();
    qf::platform::setApplicationTitle("Quillfen");
}

void WindowSetTest::startIn(const std::string& relative) {
    prepareStart(relative.empty() ? root() : path(relative));
    qf::forms::createWindowSet();
    qf::forms::showMainForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
}

void WindowSetTest::startAsTheProgramDoes(const std::function<void()>& between) {
    prepareStart(root());
    qf::forms::showSplashFirst();
    if (between)
        between();
    qf::forms::createTheOtherWindows();
}

void WindowSetTest::enterMainWindow() {
    // The black area left of the logo answers any button.
    QTest::mouseClick(Form3->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(SDIAppForm));
    // The tick disarms the timer for good before anything else, also when its load fails.
    QTRY_COMPARE(SDIAppForm->Timer1->interval(), 0);
}

void WindowSetTest::enterListing(const std::string& masks) {
    makeDir("Data");
    startIn();
    enterMainWindow();
    list()->setMask(masks);
}

qf::platform::FileListBox* WindowSetTest::list() {
    return SDIAppForm->FileListBox1;
}

qf::platform::DirectoryOutline* WindowSetTest::tree() {
    return SDIAppForm->DirectoryOutline1;
}

void WindowSetTest::clickEntry(int row) {
    SDIAppForm->TabbedNotebook1->setCurrentIndex(1);
    // The Files page is made current first, so the list is laid out and its visualRect gives real
    // viewport pixels.
    const QPoint at = list()->visualRect(list()->model()->index(row, 0)).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
}

} // namespace qf::test
