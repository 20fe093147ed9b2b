// The error box under a real window manager: in front of and centred on the window the user
// acted in, every window blocked while it is up, and after OK that window active again with
// the focus where it was, so the user's next keys go on where they left off.
#include "forms/About.h"
#include "forms/FileMask.h"
#include "forms/Sdimain.h"
#include "forms/createdir.h"
#include "forms/renamer.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/window/ApplicationTitle.h"
#include "platform/window/ErrorBox.h"
#include "support/windowset/WindowSetFixture.h"
#include "x11/FakeInput.h"
#include "x11/X11Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using qf::test::activeX11Window;
using qf::test::readX11Window;
using qf::test::x11Id;

constexpr std::uint32_t kReturn = 0xff0d; // XK_Return
constexpr std::uint32_t kLetterX = 0x78;  // XK_x

void requireWindowManager() {
    ASSERT_TRUE(qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        << "these tests drive a real X server: run them on the xcb platform";
    ASSERT_TRUE(qf::test::windowManagerRunning())
        << "these tests need a window manager: run them through under-xvfb.sh --window-manager";
}

std::string shown(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
           std::to_string(r.x()) + "+" + std::to_string(r.y());
}

// Where a box stood relative to the window it was meant for, seen while it was up.
struct BoxSeen {
    QString text;
    QRect frame;
    QRect client;
    std::uint32_t transientFor = 0;
    bool active = false;
    bool onTopOfOwner = false;
    bool applicationModal = false;
};

// Handed each modal window: records an error box as the window manager shows it, once, and
// answers it with a real Return key.
class BoxWatcher {
public:
    explicit BoxWatcher(QWidget* owner) : owner_(owner) {}

    void operator()(QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || answered_.contains(box))
            return;
        answered_.push_back(box);
        BoxSeen seen;
        seen.text = box->text();
        // Mapped, framed and focused by the window manager: only then is it where the user sees it.
        if (!QTest::qWaitForWindowExposed(box) ||
            !QTest::qWaitFor([&] { return activeX11Window() == x11Id(box); }, 10000) ||
            !QTest::qWaitFor([&] { return !qf::test::frameExtents(box).isNull(); }, 10000)) {
            ADD_FAILURE() << "the box never became the active, framed window: active "
                          << activeX11Window() << ", box " << x11Id(box);
        }
        seen.active = activeX11Window() == x11Id(box);
        seen.frame = qf::test::frameOnScreen(box);
        seen.client = qf::test::clientOnScreen(box);
        seen.transientFor = readX11Window(box).transientFor;
        const auto stack = qf::test::stackingOrder();
        const auto boxAt = std::find(stack.begin(), stack.end(), x11Id(box));
        const auto ownerAt =
            owner_ ? std::find(stack.begin(), stack.end(), x11Id(owner_)) : stack.begin();
        seen.onTopOfOwner = boxAt != stack.end() && ownerAt != stack.end() && boxAt > ownerAt;
        seen.applicationModal = box->windowModality() == Qt::ApplicationModal &&
                                QApplication::activeModalWidget() == box;
        boxes.push_back(seen);
        qf::test::fakeKey(kReturn);
    }

    std::vector<BoxSeen> boxes;

private:
    QWidget* owner_;
    QList<QWidget*> answered_;
};

// The box's frame centred on area. Before the window manager maps the box its frame is a
// guess, taken from the program's other framed windows: slack is how far that guess may be off
// (a fixed-size box has no resize grip, the splash no frame at all).
void expectCentredOn(const BoxSeen& box, const QRect& area, int slack) {
    const QPoint off = box.frame.center() - area.center();
    EXPECT_LE(std::abs(off.x()), slack) << "box " << shown(box.frame) << " on " << shown(area);
    EXPECT_LE(std::abs(off.y()), slack) << "box " << shown(box.frame) << " on " << shown(area);
}

class ErrorBoxUnderAWindowManager : public qf::test::WindowSetTest {
protected:
    void SetUp() override {
        requireWindowManager();
        WindowSetTest::SetUp();
    }

    // Brings a dialog up as its command does and waits until the window manager made it active.
    static void bringUp(QWidget* dialog, const std::function<void()>& command) {
        command();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        ASSERT_TRUE(QTest::qWaitFor([&] { return activeX11Window() == x11Id(dialog); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isActiveWindow(); }));
    }
};

struct DialogCase {
    const char* name;
    std::function<QWidget*()> dialog;
    std::function<QLineEdit*()> field;
    std::function<void()> open;
    const char* typed;
    // The user's confirmation with a real pointer or key; the field keeps the focus.
    std::function<void()> confirm;
    // What the disk must look like for the confirmation to fail.
    std::function<void(const std::string& root)> breakIt;
    QString box;
};

TEST_F(ErrorBoxUnderAWindowManager, ABoxFromADialogStandsOnItAndGivesItBackItsField) {
    writeFile("sub/b.cs");
    makeDir("Data");
    writeFile("Data/QFOPT.dat", "*.cs\r\n");
    startIn();
    enterMainWindow();
    qf::platform::guarded([&] { tree()->setDirectory(path("sub")); });
    SDIAppForm->TabbedNotebook1->setCurrentIndex(1);
    clickEntry(0);

    const std::vector<DialogCase> cases = {
        {"Create Directory", [] { return static_cast<QWidget*>(CreateDirect); },
         [] { return CreateDirect->Edit1; }, [] { SDIAppForm->CreateDirectory1->trigger(); },
         "gone/inner",
         [] {
             QToolButton* create = CreateDirect->SpeedButton1;
             qf::test::fakeClick(create->mapToGlobal(create->rect().center()));
         },
         [](const std::string&) {}, "Invalid filename."},
        {"Set File Masks", [] { return static_cast<QWidget*>(Form2); }, [] { return Form2->Edit1; },
         [] { SDIAppForm->Quicksetfilemask1Click(); }, "*.vol", [] { qf::test::fakeKey(kReturn); },
         // Looked for from the folder listed, sub/, which has no Data folder to write into.
         [](const std::string&) {}, "Invalid filename."},
        // A rename that goes through, in a folder gone meanwhile: the list cannot be read again.
        {"Rename", [] { return static_cast<QWidget*>(Form1); }, [] { return Form1->Edit2; },
         [] { SDIAppForm->Rename1->trigger(); }, "c.cs", [] { qf::test::fakeKey(kReturn); },
         [](const std::string& root) { std::filesystem::remove_all(root + "/sub"); },
         "File not found."},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* dialog = c.dialog();
        QLineEdit* field = c.field();
        bringUp(dialog, c.open);
        ASSERT_EQ(QApplication::focusWidget(), field);
        field->setText(QString::fromUtf8(c.typed));
        c.breakIt(root());

        BoxWatcher watcher(dialog);
        qf::test::handlingModals(
            [&] {
                c.confirm();
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        return !watcher.boxes.empty() &&
                               QApplication::activeModalWidget() == nullptr;
                    },
                    10000));
            },
            std::ref(watcher));
        ASSERT_EQ(watcher.boxes.size(), 1u);
        const BoxSeen& box = watcher.boxes.front();
        EXPECT_EQ(box.text, c.box);
        EXPECT_TRUE(box.active);
        EXPECT_TRUE(box.applicationModal);
        EXPECT_EQ(box.transientFor, x11Id(dialog));
        EXPECT_TRUE(box.onTopOfOwner);
        const QSize boxDecoration = box.frame.size() - box.client.size();
        const QRect dialogFrame = qf::test::frameOnScreen(dialog);
        const QSize dialogDecoration = dialogFrame.size() - dialog->size();
        const QSize guessOff = boxDecoration - dialogDecoration;
        expectCentredOn(box, dialogFrame,
                        std::max(std::abs(guessOff.width()), std::abs(guessOff.height())) + 1);

        // Back in the dialog, the field focused: the user's next key lands there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return activeX11Window() == x11Id(dialog); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isActiveWindow(); }));
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_TRUE(dialog->isVisible());
        qf::test::fakeKey(kLetterX);
        const QString typedOn = QString::fromUtf8(c.typed) + "x";
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == typedOn; }))
            << field->text().toStdString();
        dialog->hide();
        ASSERT_TRUE(QTest::qWaitFor([] { return activeX11Window() == x11Id(SDIAppForm); }, 10000));
    }
}

// An unreadable settings file at start-up: the boxes stand on the window shown at the time.
TEST_F(ErrorBoxUnderAWindowManager, StartUpBoxesStandOnTheWindowShown) {
    makeDir("Data");
    ASSERT_EQ(::mkfifo(path("Data/QFOPT.dat").c_str(), 0600), 0);
    BoxWatcher onSplash(Form3);
    qf::test::handlingModals([&] { startAsTheProgramDoes(); }, std::ref(onSplash));
    ASSERT_FALSE(onSplash.boxes.empty());
    for (const BoxSeen& box : onSplash.boxes) {
        EXPECT_EQ(box.text, "File access denied.");
        EXPECT_EQ(box.transientFor, x11Id(Form3));
        // The splash has no frame to copy: the box's own decoration is the slack.
        const int slack = std::max(box.frame.width() - box.client.width(),
                                   box.frame.height() - box.client.height());
        expectCentredOn(box, qf::test::frameOnScreen(Form3), slack);
    }
}

// Before any window is up, the box stands in the middle of the screen.
TEST(ErrorBoxAlone, StandsInTheScreensMiddle) {
    requireWindowManager();
    qf::platform::setApplicationTitle("Quillfen");
    BoxWatcher watcher(nullptr);
    qf::test::handlingModals([] { qf::platform::showErrorBox("File access denied"); },
                             std::ref(watcher));
    ASSERT_EQ(watcher.boxes.size(), 1u);
    const BoxSeen& box = watcher.boxes.front();
    const int slack =
        std::max(box.frame.width() - box.client.width(), box.frame.height() - box.client.height());
    expectCentredOn(box, QGuiApplication::primaryScreen()->availableGeometry(), slack);
}

} // namespace
