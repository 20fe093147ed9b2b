// A game folder on a drive that hangs, goes slow or dies, driven in the real window with real
// clicks and keys under a window manager: the window answers its ping throughout, Esc gives the
// waiting command up and leaves selector, tree, list and current directory as they were, keys
// typed meanwhile are handled afterwards in their order, and a dead drive gives the usual box.
#include "forms/Sdimain.h"
#include "host/Directory.h"
#include "host/DriveCalls.h"
#include "host/Drives.h"
#include "ping/PingProbe.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/DriveComboBox.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/window/DriveWait.h"
#include "preview/view/PreviewEdit.h"
#include "support/FuseDrive.h"
#include "support/Modal.h"
#include "support/windowset/WindowSetFixture.h"
#include "x11/FakeInput.h"
#include "x11/RealWindowSet.h"
#include "x11/X11Window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;
using qf::test::FuseDrive;
using qf::test::PingProbe;

constexpr std::uint32_t kEscape = 0xff1b;   // XK_Escape
constexpr std::uint32_t kF5 = 0xffc2;       // XK_F5
constexpr std::uint32_t kDown = 0xff54;     // XK_Down
constexpr std::uint32_t kPlus = 0xffab;     // XK_KP_Add: the tree's +
constexpr std::uint32_t kReturn = 0xff0d;   // XK_Return
constexpr std::uint32_t kAsterisk = 0xffaa; // XK_KP_Multiply: the tree's *

// Long enough for any step on a loaded machine; a window that never gets there fails instead.
constexpr int kLiveness = 60000;
// A handler still waiting that long after the user's Esc has not taken it; one still waiting
// that long with no Esc is stuck. Both only end a test that would hang otherwise.
constexpr qint64 kEscapeTakenMs = 10000;
constexpr qint64 kStuckMs = 30000;
constexpr int kMostEscapes = 4;

qf::platform::DriveComboBox* selector() {
    return SDIAppForm->DriveComboBox1;
}

QString statusText() {
    return SDIAppForm->StatusBar->currentMessage();
}

const char* pictureName(qf::platform::FolderPicture picture) {
    switch (picture) {
    case qf::platform::FolderPicture::Open:
        return "[open]";
    case qf::platform::FolderPicture::Closed:
        return "[closed]";
    case qf::platform::FolderPicture::Leaf:
        return "[leaf]";
    }
    return "[?]";
}

// The tree's rows from the one of path down, as the user sees them: indented by depth, path's
// own row as ".", then its picture, and whether it can be opened, is open, is selected.
std::string rowsFrom(const std::string& path) {
    std::ostringstream text;
    int top = -1;
    for (const auto& row : SDIAppForm->DirectoryOutline1->rows()) {
        if (!qf::host::isPathPrefix(path, row.path))
            continue;
        if (top < 0)
            top = row.depth;
        text << std::string(static_cast<std::size_t>(2 * (row.depth - top)), ' ')
             << (row.path == path ? "." : row.name) << " " << pictureName(row.picture)
             << (row.expandable ? " +" : "") << (row.expanded ? " open" : "")
             << (row.selected ? " selected" : "") << "\n";
    }
    return text.str();
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names)
        text += name + " ";
    return text;
}

// Everything the browser shows and the current directory: what a command given up must leave.
std::string browserState() {
    auto* tree = SDIAppForm->DirectoryOutline1;
    auto* list = SDIAppForm->FileListBox1;
    std::ostringstream text;
    text << "selector: " << selector()->currentIndex() << " "
         << selector()->currentText().toStdString() << " (" << selector()->drive() << ")\n"
         << "tree: " << tree->drive() << " at " << tree->directory() << "\n"
         << rowsFrom(tree->drive()) << "list: " << list->directory() << ": "
         << joined(list->entries()) << "\n"
         << "current directory: " << qf::host::currentDirectory() << "\n";
    return text.str();
}

// Moves the pointer onto the point of widget that at() gives, again while the window manager
// still moves the window, until arrived() says the program has seen it there.
bool pointAt(QWidget* widget, const std::function<QPoint()>& at,
             const std::function<bool()>& arrived) {
    QPoint global;
    return QTest::qWaitFor(
        [&] {
            const QPoint now = widget->mapToGlobal(at());
            if (now != global) {
                global = now;
                qf::test::fakeMoveTo(global);
                return false;
            }
            return arrived();
        },
        10000);
}

void clickWhereThePointerIs() {
    qf::test::fakeButton(true);
    qf::test::fakeButton(false);
}

// Records the events of one type that reach a widget.
class Seen : public QObject {
public:
    Seen(QObject* watched, std::function<void(QEvent*)> seen) : seen_(std::move(seen)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        seen_(event);
        return false;
    }

private:
    std::function<void(QEvent*)> seen_;
};

int entryOf(const std::string& root) {
    for (int i = 0; i < selector()->count(); ++i) {
        const std::string text = selector()->itemText(i).toStdString();
        if (text == root || text.rfind(root + " ", 0) == 0)
            return i;
    }
    return -1;
}

// The user opens the drive selector with a click and clicks the entry of the drive at root.
// Returns once the click is sent: the pick is handled by whatever waits next.
void pickDrive(const std::string& root) {
    SDIAppForm->TabbedNotebook1->setCurrentIndex(0);
    const int index = entryOf(root);
    ASSERT_GE(index, 0) << root << " is not among the drive selector's entries";
    QWidget* box = selector();
    ASSERT_TRUE(pointAt(
        box, [box] { return box->rect().center(); }, [box] { return box->underMouse(); }));
    QAbstractItemView* view = selector()->view();
    // On a loaded machine a click can come while the window manager still sees the pointer
    // elsewhere; the user would click again.
    bool opened = false;
    int presses = 0;
    const Seen pressed(box, [&](QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
    });
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        clickWhereThePointerIs();
        opened = QTest::qWaitFor([view] { return view->isVisible(); }, 10000);
    }
    ASSERT_TRUE(opened) << "the drive selector's list did not open; presses it saw: " << presses
                        << ", a handler waiting: " << qf::platform::waitingForDrive()
                        << ", a popup up: " << (QApplication::activePopupWidget() != nullptr)
                        << ", the main window active: "
                        << (qf::test::activeX11Window() == qf::test::x11Id(SDIAppForm));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // A release that soon after the list opened would be taken for the end of the opening click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const QModelIndex entry = view->model()->index(index, 0);
    view->scrollTo(entry);
    QWidget* area = view->viewport();
    ASSERT_TRUE(pointAt(
        area, [&] { return view->visualRect(entry).center(); },
        [&] { return view->currentIndex().row() == index; }));
    clickWhereThePointerIs();
}

// A click on the tree's selected row, which gives the tree the focus and changes nothing else.
void focusTree() {
    SDIAppForm->TabbedNotebook1->setCurrentIndex(0);
    auto* tree = SDIAppForm->DirectoryOutline1;
    const auto selectedRow = [tree] {
        const auto rows = tree->rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].selected)
                return static_cast<int>(i);
        return 0;
    };
    QWidget* area = tree->viewport();
    ASSERT_TRUE(pointAt(
        area, [&] { return tree->rowRect(selectedRow()).center(); },
        [area] { return area->underMouse(); }));
    clickWhereThePointerIs();
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->hasFocus(); }, 10000));
}

// A click on the tree's row of path, which must then be the tree's and the list's directory.
void clickRow(const std::string& path) {
    auto* tree = SDIAppForm->DirectoryOutline1;
    const auto rowOf = [tree, path] {
        const auto rows = tree->rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].path == path)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(rowOf(), 0) << path << " is not among the tree's rows";
    QWidget* area = tree->viewport();
    ASSERT_TRUE(pointAt(
        area, [&] { return tree->rowRect(rowOf()).center(); },
        [area] { return area->underMouse(); }));
    clickWhereThePointerIs();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !qf::platform::waitingForDrive() && tree->directory() == path &&
                   SDIAppForm->FileListBox1->directory() == path;
        },
        kLiveness));
}

// Runs step once on the window's thread as soon as a handler waits for a drive and ready()
// holds. The test's own code runs again only once that handler has ended, so whatever the user
// does during a wait is done from here.
void whenWaiting(const std::function<bool()>& ready, const std::function<void()>& step) {
    auto* poll = new QTimer(SDIAppForm);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, ready, step] {
        if (!qf::platform::waitingForDrive() || !ready())
            return;
        poll->stop();
        poll->deleteLater();
        step();
    });
    poll->start();
}

// Gives input, then answers each error box that comes up with a real Return once the window
// manager has made it the active window, until count boxes have come and gone and no handler
// waits. Gives the boxes' texts.
std::vector<std::string> boxesAfter(const std::function<void()>& input, std::size_t count) {
    std::vector<std::string> texts;
    qf::test::handlingModals(
        [&] {
            input();
            [[maybe_unused]] const bool settled = QTest::qWaitFor(
                [&] {
                    return texts.size() >= count && !QApplication::activeModalWidget() &&
                           !qf::platform::waitingForDrive();
                },
                kLiveness);
        },
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                modal->close();
                return;
            }
            texts.push_back(box->text().toStdString());
            const QPointer<QMessageBox> shown = box;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return qf::test::activeX11Window() == qf::test::x11Id(box); }, 10000));
            qf::test::fakeKey(kReturn);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 10000));
        });
    return texts;
}

class SlowDrive : public qf::test::RealWindowSetTest {
protected:
    void SetUp() override {
        RealWindowSetTest::SetUp();
        if (HasFatalFailure())
            return;
        if (const std::string why = FuseDrive::skipReason(); !why.empty())
            GTEST_SKIP() << "no FUSE drive here: " << why;
        // A game folder: scripts and volumes at the top and in base, whose folders hold more.
        for (const char* name : {"tribes/console.cs", "tribes/ClientPrefs.cs", "tribes/readme.txt",
                                 "tribes/base/autoexec.cs", "tribes/base/Editor.cs",
                                 "tribes/base/scripts.vol", "tribes/base/serverDefaults.cs",
                                 "tribes/base/missions/Raindance.cs", "tribes/config/config.cs"})
            writeFile(name, "// TRIBES\r\n");
        makeDir("tribes/base/skins");
        // Mounted before the windows are made, so that the drive selector lists it.
        drive_ = std::make_unique<FuseDrive>(path("tribes"));
        enterListing("*.cs;*.vol");
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return qf::test::activeX11Window() == qf::test::x11Id(SDIAppForm); }, 10000));
        probe_ = std::make_unique<PingProbe>(qf::test::x11Id(SDIAppForm));
        probe_->start();
        // A window frozen on the drive fails the test instead of hanging it: once a ping has
        // waited that long, the drive lets everything go.
        probe_->whenUnansweredFor(5s, [this] {
            frozen_ = true;
            drive_->release();
        });
        probe_->startPinging(20ms);
        watchdog_ = new QTimer(SDIAppForm);
        watchdog_->setInterval(100);
        QObject::connect(watchdog_, &QTimer::timeout, [this] { watch(); });
        watchdog_->start();
    }

    void TearDown() override {
        if (probe_) {
            probe_.reset();
            EXPECT_FALSE(frozen_) << "the window stopped answering its window manager";
        }
        // Lets every held call go before the windows, and the folder it mirrors, go.
        drive_.reset();
        WindowSetTest::TearDown();
    }

    const std::string& drivePath() const { return drive_->path(); }

    // The user's Esc for the command that waits now. Should the command wait on after it, the
    // user presses Esc again (each one counted in extraEscapes_) until it ends.
    void escape() {
        qf::test::fakeKey(kEscape);
        escaped_.start();
    }
    // The command given up has ended: a later wait is another command's.
    void escaped() { escaped_.invalidate(); }

    // Esc given during the wait, after the window was seen to answer with the hourglass up.
    struct DuringTheWait {
        bool reached = false;
        bool answered = false;
        bool hourglass = false;
    };
    std::function<void()> answerThenEscape(DuringTheWait& seen) {
        return [this, &seen] {
            seen.reached = true;
            seen.answered = probe_->answersNow();
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen.hourglass = cursor && cursor->shape() == Qt::WaitCursor;
            escape();
        };
    }

    // Picks the drive while it answers and waits until tree and list show its root.
    void pickAnsweringDrive() {
        ASSERT_NO_FATAL_FAILURE(pickDrive(drivePath()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !qf::platform::waitingForDrive() && tree()->directory() == drivePath() &&
                       list()->directory() == drivePath();
            },
            kLiveness));
    }

    // The real + on the tree's selected row, which must then be open.
    void openSelectedRow() {
        qf::test::fakeKey(kPlus);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (qf::platform::waitingForDrive())
                    return false;
                for (const auto& row : tree()->rows())
                    if (row.selected)
                        return row.expanded;
                return false;
            },
            kLiveness));
    }

    // Picks the drive with a script of size bytes at its top and selects that script in the
    // list with a real click. Gives its text.
    std::string selectScriptOf(std::size_t size) {
        std::string text;
        for (std::size_t line = 0; text.size() < size; ++line)
            text +=
                "// line " + std::to_string(line) + "\r\n$x = " + std::to_string(line) + ";\r\n";
        text.resize(size);
        writeFile("tribes/big.cs", text);
        pickAnsweringDrive();
        SDIAppForm->TabbedNotebook1->setCurrentIndex(1);
        const auto& names = list()->entries();
        const auto found = std::find(names.begin(), names.end(), "big.cs");
        EXPECT_NE(found, names.end()) << "big.cs is not listed";
        if (found == names.end())
            return text;
        const QModelIndex entry =
            list()->model()->index(static_cast<int>(found - names.begin()), 0);
        QWidget* area = list()->viewport();
        EXPECT_TRUE(pointAt(
            area, [&] { return list()->visualRect(entry).center(); },
            [area] { return area->underMouse(); }));
        clickWhereThePointerIs();
        EXPECT_TRUE(QTest::qWaitFor([&] { return list()->fileName() == drivePath() + "/big.cs"; },
                                    kLiveness));
        return text;
    }

    // The real click on the toolbar's Preview button. Returns once the click is sent.
    void clickPreview() {
        QWidget* button = SDIAppForm->ToolButton6;
        ASSERT_TRUE(pointAt(
            button, [button] { return button->rect().center(); },
            [button] { return button->underMouse(); }));
        clickWhereThePointerIs();
    }

    static qf::preview::PreviewEdit* pane() { return SDIAppForm->RichEdit1; }

    static std::string shownText() { return std::string(pane()->text(0, pane()->textLength())); }

    std::unique_ptr<FuseDrive> drive_;
    std::unique_ptr<PingProbe> probe_;
    std::atomic<bool> frozen_ = false;
    int extraEscapes_ = 0;
    bool rescued_ = false;

private:
    // Runs from the window's loop, whatever waits: presses Esc again for a command that did not
    // take the one before, and lets the drive go for a wait that would never end.
    void watch() {
        if (!qf::platform::waitingForDrive()) {
            waitingSince_.invalidate();
            return;
        }
        if (!waitingSince_.isValid())
            waitingSince_.start();
        if (escaped_.isValid() && escaped_.elapsed() > kEscapeTakenMs &&
            extraEscapes_ < kMostEscapes) {
            ++extraEscapes_;
            escape();
            return;
        }
        const qint64 waited = escaped_.isValid() ? escaped_.elapsed() : waitingSince_.elapsed();
        if (!rescued_ && waited > kStuckMs) {
            rescued_ = true;
            ADD_FAILURE() << "a command waited " << waited / 1000
                          << " s on with no end; the drive is let go so that the test can end";
            drive_->release();
        }
    }

    QTimer* watchdog_ = nullptr;
    QElapsedTimer escaped_;
    QElapsedTimer waitingSince_;
};

TEST_F(SlowDrive, APickOfAHungDriveAnswersAndOneEscGivesItUpUntilTheDriveAnswers) {
    // The plain folder as the window shows it: opened with a real +, clicked, opened.
    ASSERT_NO_FATAL_FAILURE(focusTree());
    ASSERT_NO_FATAL_FAILURE(openSelectedRow());
    ASSERT_NO_FATAL_FAILURE(clickRow(path("tribes")));
    ASSERT_NO_FATAL_FAILURE(openSelectedRow());
    const std::string plainRows = rowsFrom(path("tribes"));
    const std::vector<std::string> plainList = list()->entries();
    ASSERT_EQ(joined(plainList), "ClientPrefs.cs console.cs ");
    const std::string before = browserState();

    drive_->hang({"all"});
    // Given up twice: the second pick waits behind the call the first left on the drive.
    for (int pick = 1; pick <= 2; ++pick) {
        SCOPED_TRACE("pick " + std::to_string(pick));
        DuringTheWait seen;
        whenWaiting([&] { return drive_->holding("all"); }, answerThenEscape(seen));
        ASSERT_NO_FATAL_FAILURE(pickDrive(drivePath()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return seen.reached && !qf::platform::waitingForDrive(); }, kLiveness));
        escaped();
        EXPECT_TRUE(seen.answered) << "the window did not answer while the drive held it";
        EXPECT_TRUE(seen.hourglass);
        EXPECT_EQ(extraEscapes_, 0) << "the pick went on waiting after Esc";
        extraEscapes_ = 0;
        EXPECT_EQ(browserState(), before);
        ASSERT_FALSE(rescued_);
        EXPECT_TRUE(drive_->holding("all"));
    }

    // The calls given up end on the drive once it answers, and move nothing.
    drive_->release();
    ASSERT_TRUE(QTest::qWaitFor([] { return !qf::host::driveWorkOutstanding(); }, kLiveness));
    EXPECT_EQ(browserState(), before);

    ASSERT_NO_FATAL_FAILURE(pickAnsweringDrive());
    EXPECT_EQ(selector()->currentIndex(), entryOf(drivePath()));
    EXPECT_EQ(selector()->drive(), drivePath());
    EXPECT_EQ(qf::host::currentDirectory(), drivePath());
    EXPECT_EQ(list()->entries(), plainList);
    ASSERT_NO_FATAL_FAILURE(focusTree());
    ASSERT_NO_FATAL_FAILURE(openSelectedRow());
    EXPECT_EQ(rowsFrom(drivePath()), plainRows);
}

// A drive that hangs keeps only its own calls waiting: once the pick is given up, the list of
// a folder on the local disk is read again while the drive still holds the call left on it.
TEST_F(SlowDrive, AfterAHungPickIsGivenUpTheLocalDiskAnswersWhileTheDriveHangs) {
    drive_->hang({"all"});
    DuringTheWait seen;
    whenWaiting([&] { return drive_->holding("all"); }, answerThenEscape(seen));
    ASSERT_NO_FATAL_FAILURE(pickDrive(drivePath()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.reached && !qf::platform::waitingForDrive(); },
                                kLiveness));
    escaped();
    ASSERT_EQ(list()->directory(), root());

    bool reread = false;
    bool heldMeanwhile = false;
    QObject context;
    QObject::connect(list()->model(), &QAbstractItemModel::modelReset, &context, [&] {
        reread = true;
        heldMeanwhile = drive_->holding("all");
    });
    qf::test::fakeKey(kF5);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return reread && !qf::platform::waitingForDrive(); }, 2 * kLiveness));
    EXPECT_TRUE(heldMeanwhile) << "the local list was read only once the hung drive let go";
    EXPECT_FALSE(rescued_);
    EXPECT_EQ(list()->directory(), root());
}

// The status bar names what is waited for, and then that the wait was given up.
TEST_F(SlowDrive, TheStatusBarSaysWhatIsWaitedForAndThatItWasGivenUp) {
    ASSERT_NO_FATAL_FAILURE(pickAnsweringDrive());
    ASSERT_NO_FATAL_FAILURE(focusTree());
    drive_->hang({"readdir"});
    QString waiting;
    bool reached = false;
    whenWaiting([&] { return drive_->holding("readdir"); },
                [&] {
                    reached = true;
                    // The bar shows the pointer's hint until then.
                    [[maybe_unused]] const bool shown = QTest::qWaitFor(
                        [] { return statusText().startsWith("Waiting for "); }, 10000);
                    waiting = statusText();
                    escape();
                });
    qf::test::fakeKey(kPlus);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return reached && !qf::platform::waitingForDrive(); }, kLiveness));
    escaped();
    const QString shownPath = QString::fromStdString(drivePath());
    EXPECT_EQ(waiting, "Waiting for " + shownPath + " - press Esc to cancel");
    EXPECT_EQ(statusText(), "Cancelled waiting for " + shownPath);
}

TEST_F(SlowDrive, APlusOnAHungListingAnswersAndEscLeavesTheFolderUnread) {
    ASSERT_NO_FATAL_FAILURE(pickAnsweringDrive());
    ASSERT_NO_FATAL_FAILURE(focusTree());
    ASSERT_NO_FATAL_FAILURE(openSelectedRow());
    // Down to base, whose folders are not read yet.
    const std::string base = drivePath() + "/base";
    qf::test::fakeKey(kDown);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !qf::platform::waitingForDrive() && list()->directory() == base; },
        kLiveness));
    // Not read yet: no folders to show, and yet one that can be opened.
    ASSERT_EQ(rowsFrom(base), ". [leaf] + selected\n");
    const std::string before = browserState();

    drive_->hang({"readdir"});
    DuringTheWait seen;
    whenWaiting([&] { return drive_->holding("readdir"); }, answerThenEscape(seen));
    qf::test::fakeKey(kPlus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.reached && !qf::platform::waitingForDrive(); },
                                kLiveness));
    escaped();
    EXPECT_TRUE(seen.answered) << "the window did not answer while the drive held it";
    EXPECT_TRUE(seen.hourglass);
    EXPECT_EQ(extraEscapes_, 0) << "the + went on waiting after Esc";
    // Still one that can be opened: not taken for a folder without folders.
    EXPECT_EQ(browserState(), before);

    drive_->release();
    ASSERT_NO_FATAL_FAILURE(openSelectedRow());
    EXPECT_EQ(rowsFrom(base), ". [open] + open selected\n"
                              "  missions [leaf] +\n"
                              "  skins [leaf] +\n");
}

// A * over a slow drive shows the tree growing; Esc stops the walk where it is and keeps what it
// has shown; once the drive is quick, * ends with the whole tree.
TEST_F(SlowDrive, AStarWalkOnASlowDriveGrowsAndEscKeepsWhatItShowed) {
    ASSERT_NO_FATAL_FAILURE(pickAnsweringDrive());
    ASSERT_NO_FATAL_FAILURE(focusTree());
    const std::string shownBefore = rowsFrom(drivePath());
    drive_->delay(0.2);
    std::string shownAtEsc;
    DuringTheWait seen;
    whenWaiting([&] { return rowsFrom(drivePath()) != shownBefore; },
                [&] {
                    shownAtEsc = rowsFrom(drivePath());
                    answerThenEscape(seen)();
                });
    qf::test::fakeKey(kAsterisk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.reached && !qf::platform::waitingForDrive(); },
                                kLiveness));
    escaped();
    EXPECT_TRUE(seen.answered) << "the window did not answer while the walk read";
    EXPECT_EQ(extraEscapes_, 0) << "the walk went on waiting after Esc";
    EXPECT_EQ(rowsFrom(drivePath()), shownAtEsc) << "Esc keeps what the walk has shown";

    drive_->delay(0);
    qf::test::fakeKey(kAsterisk);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !qf::platform::waitingForDrive() &&
                   rowsFrom(drivePath()).find("missions") != std::string::npos;
        },
        kLiveness));
    EXPECT_EQ(rowsFrom(drivePath()), ". [open] + open selected\n"
                                     "  base [open] + open\n"
                                     "    missions [leaf]\n"
                                     "    skins [leaf]\n"
                                     "  config [leaf]\n");
    EXPECT_NE(shownAtEsc, rowsFrom(drivePath())) << "the walk was stopped before its end";
}

TEST_F(SlowDrive, F5OnAHungListingAnswersAndOneEscLeavesTheListAsItWas) {
    ASSERT_NO_FATAL_FAILURE(pickAnsweringDrive());
    const std::string before = browserState();
    ASSERT_EQ(joined(list()->entries()), "ClientPrefs.cs console.cs ");

    drive_->hang({"readdir"});
    DuringTheWait seen;
    whenWaiting([&] { return drive_->holding("readdir"); }, answerThenEscape(seen));
    qf::test::fakeKey(kF5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.reached && !qf::platform::waitingForDrive(); },
                                kLiveness));
    escaped();
    EXPECT_TRUE(seen.answered) << "the window did not answer while the drive held it";
    EXPECT_EQ(extraEscapes_, 0) << "F5 went on waiting after Esc";
    EXPECT_EQ(browserState(), before);

    drive_->release();
    bool reread = false;
    QObject context;
    QObject::connect(list()->model(), &QAbstractItemModel::modelReset, &context,
                     [&] { reread = true; });
    qf::test::fakeKey(kF5);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return reread && !qf::platform::waitingForDrive(); }, kLiveness));
    EXPECT_EQ(browserState(), before);
}

TEST_F(SlowDrive, OnASlowDriveF5AnswersThroughoutAndAKeyTypedMeanwhileComesAfterIt) {
    ASSERT_NO_FATAL_FAILURE(pickAnsweringDrive());
    ASSERT_NO_FATAL_FAILURE(focusTree());
    ASSERT_NO_FATAL_FAILURE(openSelectedRow());
    const std::string base = drivePath() + "/base";

    // What happened, in order: each list read by the directory it showed, and the key.
    std::vector<std::string> happened;
    const auto note = [&](const std::string& what) {
        if (happened.empty() || happened.back() != what)
            happened.push_back(what);
    };
    QObject context;
    QObject::connect(list()->model(), &QAbstractItemModel::modelReset, &context,
                     [&] { note("list of " + list()->directory()); });
    Seen keys(tree(), [&](QEvent* event) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down)
            note("Down");
    });
    // The pings answered while a call was waited for.
    int answeredAtFirst = -1;
    int answeredAtLast = -1;
    QTimer sampler;
    sampler.setInterval(10);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!qf::platform::waitingForDrive())
            return;
        answeredAtLast = probe_->answered();
        if (answeredAtFirst < 0)
            answeredAtFirst = answeredAtLast;
    });

    drive_->delay(0.3);
    probe_->startPinging(20ms);
    sampler.start();
    bool typed = false;
    whenWaiting([] { return true; },
                [&] {
                    qf::test::fakeKey(kDown);
                    typed = true;
                });
    qf::test::fakeKey(kF5);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return typed && !qf::platform::waitingForDrive() && list()->directory() == base; },
        kLiveness));
    sampler.stop();
    const std::vector<std::string> expected = {"list of " + drivePath(), "Down", "list of " + base};
    EXPECT_EQ(happened, expected);
    EXPECT_EQ(tree()->directory(), base);
    EXPECT_EQ(joined(list()->entries()), "autoexec.cs Editor.cs scripts.vol serverDefaults.cs ");
    EXPECT_GT(answeredAtLast, answeredAtFirst) << "no ping was answered while a call waited";
    probe_->stopPinging();
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe_->waiting() == 0; }, kLiveness))
        << probe_->waiting() << " pings never answered";
    std::cout << "longest unanswered ping on the slow drive: " << probe_->longestUnansweredMs()
              << " ms\n";
}

TEST_F(SlowDrive, ADriveThatDiesWhileShownGivesTheBoxForF5AndForAPick) {
    const std::string formerDrive = tree()->drive();
    ASSERT_NO_FATAL_FAILURE(pickAnsweringDrive());
    const std::vector<std::string> shownList = list()->entries();
    ASSERT_FALSE(shownList.empty());
    drive_->die();
    const std::vector<std::string> dead = {"I/O error " + std::to_string(ENOTCONN) + "."};

    EXPECT_EQ(boxesAfter([] { qf::test::fakeKey(kF5); }, 1), dead);
    // The list it could not re-read stays as it was.
    EXPECT_EQ(list()->entries(), shownList);

    ASSERT_NO_FATAL_FAILURE(pickDrive(formerDrive));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !qf::platform::waitingForDrive() && tree()->drive() == formerDrive; },
        kLiveness));
    EXPECT_EQ(boxesAfter([&] { pickDrive(drivePath()); }, 1), dead);
    EXPECT_TRUE(probe_->answersNow());
}

// Preview of a script on a drive that holds the file's opening: the window answers with the
// hourglass, and one Esc leaves the pane as it was, with no box; once the drive answers, the
// Preview shows the whole script.
TEST_F(SlowDrive, APreviewOnAHungDriveAnswersAndOneEscLeavesThePaneAsItWas) {
    const std::string text = selectScriptOf(200 * 1024);
    ASSERT_FALSE(HasFailure());
    const std::string before = shownText();

    drive_->hang({"open"});
    DuringTheWait seen;
    whenWaiting([&] { return drive_->holding("open"); }, answerThenEscape(seen));
    ASSERT_NO_FATAL_FAILURE(clickPreview());
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.reached && !qf::platform::waitingForDrive(); },
                                kLiveness));
    escaped();
    EXPECT_TRUE(seen.answered) << "the window did not answer while the drive held the file";
    EXPECT_TRUE(seen.hourglass);
    EXPECT_EQ(extraEscapes_, 0) << "the Preview went on waiting after Esc";
    EXPECT_EQ(shownText(), before);
    EXPECT_FALSE(pane()->isLoading());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    drive_->release();
    ASSERT_NO_FATAL_FAILURE(clickPreview());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !qf::platform::waitingForDrive() && !pane()->isLoading() &&
                   pane()->textLength() == text.size();
        },
        kLiveness));
    EXPECT_EQ(shownText(), text);
}

// Preview of a 4 MB script on a slow drive: the first screen comes, the rest loads while the
// window answers every ping, and Esc stops the load with what it has loaded.
TEST_F(SlowDrive, OnASlowDriveAPreviewLoadsWhileTheWindowAnswersAndEscKeepsWhatItLoaded) {
    const std::string text = selectScriptOf(4 * 1024 * 1024);
    ASSERT_FALSE(HasFailure());
    drive_->delay(0.1);
    probe_->startPinging(20ms);
    ASSERT_NO_FATAL_FAILURE(clickPreview());
    // Loading, with more than the first screen shown and the file not yet whole.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !qf::platform::waitingForDrive() && pane()->isLoading() &&
                   pane()->textLength() > 256 * 1024;
        },
        kLiveness));
    EXPECT_TRUE(probe_->answersNow()) << "the window did not answer while the file loaded";
    qf::test::fakeKey(kEscape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane()->isLoading(); }, kLiveness));
    const std::size_t loaded = pane()->textLength();
    EXPECT_LT(loaded, text.size()) << "the load had ended before Esc: the test proved nothing";
    // Nothing more comes once stopped.
    QTest::qWait(500);
    EXPECT_EQ(pane()->textLength(), loaded);
    EXPECT_EQ(shownText(), text.substr(0, loaded));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    drive_->delay(0);
    probe_->stopPinging();
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe_->waiting() == 0; }, kLiveness))
        << probe_->waiting() << " pings never answered";
    std::cout << "longest unanswered ping while a preview loaded on the slow drive: "
              << probe_->longestUnansweredMs() << " ms\n";
}

} // namespace

// New's save dialog showing a folder of a drive that hangs: a double click on a folder in its
// list, its Parent button and its Back button each wait for the drive while the window answers,
// Esc leaves the dialog on the folder it showed, and once the drive answers each goes where it
// leads. Closed while Qt's listing of its folder hangs, the dialog goes with the window answering.
TEST_F(SlowDrive, TheSaveDialogBrowsingAHungDriveAnswersAndEscKeepsItsFolder) {
    ASSERT_NO_FATAL_FAILURE(pickAnsweringDrive());
    const QString top = QString::fromStdString(drivePath());
    const QString base = top + "/base";

    // Every wait of a step is given up with Esc once the drive holds its call, and so is each
    // wait that follows one given up (a click held meanwhile is a command of its own) once the
    // status bar names it; the first shows whether the window answered meanwhile.
    DuringTheWait seen;
    bool escaping = false;
    bool taken = false;
    QTimer escaper;
    escaper.setInterval(20);
    QObject::connect(&escaper, &QTimer::timeout, [&] {
        if (!qf::platform::waitingForDrive() || !drive_->holding("all")) {
            escaping = false;
            return;
        }
        const QString status = statusText();
        taken = taken || status.startsWith("Cancelled waiting for ");
        if (escaping && !(taken && status.startsWith("Waiting for ")))
            return;
        escaping = true;
        taken = false;
        if (seen.reached)
            escape();
        else
            answerThenEscape(seen)();
    });
    // Runs input with the drive hung past the kernel's one-second memory of names and
    // attributes, Esc given to each wait, until no handler waits any more.
    const auto givenUp = [&](const std::function<void()>& input) {
        seen = {};
        drive_->hang({"all"});
        QTest::qWait(1100);
        escaper.start();
        input();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return seen.reached && !qf::platform::waitingForDrive() &&
                       !QTest::qWaitFor([] { return qf::platform::waitingForDrive(); },
                                        QGuiApplication::styleHints()->mouseDoubleClickInterval());
            },
            kLiveness));
        escaper.stop();
        escaped();
        EXPECT_TRUE(seen.answered) << "the window did not answer while the drive held it";
        EXPECT_TRUE(seen.hourglass);
        drive_->release();
        ASSERT_TRUE(QTest::qWaitFor([] { return !qf::host::driveWorkOutstanding(); }, kLiveness));
    };

    std::vector<QString> shown; // the dialog's folder after each step
    bool handled = false;
    qf::test::handlingModals(
        [&] {
            QWidget* button = SDIAppForm->ToolButton9;
            ASSERT_TRUE(pointAt(
                button, [button] { return button->rect().center(); },
                [button] { return button->underMouse(); }));
            clickWhereThePointerIs();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return handled && !QApplication::activeModalWidget() &&
                           !qf::platform::waitingForDrive();
                },
                4 * kLiveness));
        },
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            handled = true;
            const QPointer<QFileDialog> alive = dialog;
            const auto folder = [dialog] { return dialog->directory().absolutePath(); };
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return qf::test::activeX11Window() == qf::test::x11Id(dialog); }, 10000));
            auto* view = dialog->findChild<QAbstractItemView*>(
                dialog->viewMode() == QFileDialog::Detail ? "treeView" : "listView");
            auto* files = qobject_cast<QFileSystemModel*>(view->model());
            ASSERT_TRUE(files);
            // The entries of the folder shown, in the order the list shows them.
            const auto listed = [&] {
                QStringList names;
                const QModelIndex shownNow = files->index(folder());
                for (int row = 0; row < files->rowCount(shownNow); ++row)
                    names << files->index(row, 0, shownNow).data().toString();
                return names;
            };
            // The pointer on the entry in the list, and a click there.
            const auto clickEntry = [&](const QString& path) {
                const auto entry = [&] { return view->visualRect(files->index(path)); };
                ASSERT_TRUE(QTest::qWaitFor([&] { return entry().isValid(); }, kLiveness));
                QWidget* area = view->viewport();
                ASSERT_TRUE(pointAt(
                    area, [&] { return entry().center(); }, [area] { return area->underMouse(); }));
                clickWhereThePointerIs();
            };
            // Once the folder is read to its end and sorted, so that no entry moves under the
            // pointer between the clicks.
            const auto doubleClick = [&](const QString& path) {
                const QStringList whole =
                    folder() == top ? QStringList{"base", "config", "ClientPrefs.cs", "console.cs"}
                                    : QStringList{"missions", "skins", "autoexec.cs", "Editor.cs",
                                                  "serverDefaults.cs"};
                ASSERT_TRUE(QTest::qWaitFor([&] { return listed() == whole; }, kLiveness))
                    << listed().join(' ').toStdString();
                clickEntry(path);
                if (HasFatalFailure())
                    return;
                clickWhereThePointerIs();
            };
            // The entry clicked once and opened with Enter once its look-ups have ended.
            const auto openByKey = [&](const QString& path) {
                clickEntry(path);
                if (HasFatalFailure())
                    return;
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        return view->currentIndex() == files->index(path) &&
                               !qf::platform::waitingForDrive();
                    },
                    kLiveness));
                qf::test::fakeKey(kReturn);
            };
            const auto clickButton = [&](const char* name) {
                auto* button = dialog->findChild<QAbstractButton*>(name);
                ASSERT_TRUE(button);
                ASSERT_TRUE(pointAt(
                    button, [button] { return button->rect().center(); },
                    [button] { return button->underMouse(); }));
                clickWhereThePointerIs();
            };
            const auto clickParent = [&] { clickButton("toParentButton"); };
            const auto clickBack = [&] { clickButton("backButton"); };
            // The drive answers at once, as a fast one does: what a step looks up is in the
            // kernel's cache, so no wait for the drive falls between the two clicks of a double
            // click.
            const auto answering = [&](const QStringList& paths) {
                for (const QString& path : paths) {
                    struct stat status {};
                    ::stat(path.toLocal8Bit().constData(), &status);
                }
            };
            const auto arrivedAt = [&](const QString& expected) {
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return !qf::platform::waitingForDrive() && folder() == expected; },
                    kLiveness))
                    << folder().toStdString();
            };
            ASSERT_EQ(folder(), top);

            // Each step given up on the hung drive, then taken once it answers. Back leads where
            // the dialog was before Parent.
            struct Step {
                const char* name;
                std::function<void()> input;
                QString leadsTo;
            };
            const std::vector<Step> steps = {
                {"double click on base", [&] { doubleClick(base); }, base},
                {"Parent", clickParent, top},
                {"Back", clickBack, base},
            };
            for (const Step& step : steps) {
                SCOPED_TRACE(step.name);
                givenUp(step.input);
                ASSERT_TRUE(alive && alive->isVisible()) << "Esc closed the dialog";
                shown.push_back(folder());
                // A click of the user's next try is not taken for one of the clicks before.
                QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
                answering({folder(), step.leadsTo});
                step.input();
                arrivedAt(step.leadsTo);
                shown.push_back(folder());
            }

            // The folder shown as the dialog goes cannot be listed: Qt's listing of it hangs, and
            // the dialog goes all the same, the window answering.
            drive_->hang({"readdir"});
            answering({base, base + "/skins"});
            openByKey(base + "/skins");
            arrivedAt(base + "/skins");
            seen = {};
            escaper.start();
            qf::test::fakeKey(kEscape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !alive || !alive->isVisible(); }, 10000));
        });
    escaper.stop();
    escaped();
    EXPECT_TRUE(seen.reached) << "the dialog went without waiting for its folder";
    EXPECT_TRUE(seen.answered) << "the window did not answer while the dialog went";
    drive_->release();
    EXPECT_TRUE(handled);
    EXPECT_EQ(shown, (std::vector<QString>{top, base, base, top, top, base}));
    EXPECT_EQ(extraEscapes_, 0) << "a step went on waiting after Esc";
    EXPECT_FALSE(rescued_);
}
