// What a window manager and a taskbar read off the program's windows on X11: one taskbar
// entry titled after the program in every state, the dialogs transient for the shown window,
// the splash fixed in place.
#include "forms/About.h"
#include "forms/FileMask.h"
#include "forms/Sdimain.h"
#include "forms/createdir.h"
#include "forms/renamer.h"
#include "platform/controls/FileListBox.h"
#include "platform/window/ApplicationTitle.h"
#include "platform/window/ErrorBox.h"
#include "support/windowset/WindowSetFixture.h"
#include "x11/X11Window.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <functional>
#include <stdexcept>

namespace {

using qf::test::readX11Window;
using qf::test::taskbarEntries;
using qf::test::WindowSetTest;
using qf::test::x11Id;
using qf::test::X11Window;

constexpr std::uint32_t kMotifFunctions = 1u << 0;
constexpr std::uint32_t kMotifDecorations = 1u << 1;
constexpr std::uint32_t kMotifFunctionAll = 1u << 0;
constexpr std::uint32_t kMotifFunctionResize = 1u << 1;
constexpr std::uint32_t kMotifFunctionMove = 1u << 2;

class WindowProperties : public WindowSetTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            << "these tests read X11 properties: run them on the xcb platform";
        WindowSetTest::SetUp();
    }

    // A dialog of the program as the window manager sees it while the main window is shown.
    static void expectBelongsTo(QWidget* dialog, QWidget* owner, const QString& title) {
        const X11Window seen = readX11Window(dialog);
        EXPECT_TRUE(seen.mapped) << title.toStdString();
        EXPECT_EQ(seen.netName, title);
        EXPECT_EQ(seen.transientFor, x11Id(owner)) << title.toStdString();
        ASSERT_FALSE(seen.types.isEmpty()) << title.toStdString();
        EXPECT_EQ(seen.types.front(), "_NET_WM_WINDOW_TYPE_DIALOG") << title.toStdString();
        EXPECT_TRUE(seen.states.contains("_NET_WM_STATE_SKIP_TASKBAR")) << title.toStdString();
    }

    // Runs action; the modal window it brings up is checked while it is on screen, then closed.
    static void checkModal(const std::function<void()>& action, const QString& title) {
        bool checked = false;
        qf::test::handlingModals(action, [&](QWidget* modal) {
            if (!checked && QTest::qWaitForWindowExposed(modal)) {
                expectBelongsTo(modal, SDIAppForm, title);
                EXPECT_EQ(taskbarEntries(), QStringList{SDIAppForm->windowTitle()});
                checked = true;
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(0);
        });
        EXPECT_TRUE(checked) << title.toStdString();
    }
};

TEST_F(WindowProperties, SplashIsTheProgramsOneEntryAndStaysPut) {
    makeDir("Data");
    startIn();
    const X11Window splash = readX11Window(Form3);
    EXPECT_EQ(splash.wmName, "Quillfen");
    EXPECT_EQ(splash.netName, "Quillfen");
    EXPECT_EQ(splash.transientFor, 0u);
    EXPECT_FALSE(splash.states.contains("_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(taskbarEntries(), QStringList{"Quillfen"});

    // Motif hints: functions and decorations given; no decorations, and among the functions
    // neither move nor resize (nor "all but the listed ones").
    ASSERT_EQ(splash.motifHints.size(), 5u);
    EXPECT_EQ(splash.motifHints[0] & (kMotifFunctions | kMotifDecorations),
              kMotifFunctions | kMotifDecorations);
    EXPECT_EQ(
        splash.motifHints[1] & (kMotifFunctionAll | kMotifFunctionMove | kMotifFunctionResize), 0u);
    EXPECT_EQ(splash.motifHints[2], 0u);
    // Centred at its first showing, at its design size.
    const QRect screen = Form3->screen()->geometry();
    EXPECT_LE((Form3->frameGeometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(Form3->size(), QSize(393, 318));

    enterMainWindow();
    EXPECT_EQ(taskbarEntries(), QStringList{"Quillfen - Project Manager"});
    // Back as the About window: still fixed and still the one entry.
    SDIAppForm->About1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    const X11Window about = readX11Window(Form3);
    EXPECT_EQ(about.motifHints, splash.motifHints);
    EXPECT_EQ(taskbarEntries(), QStringList{"Quillfen"});
}

TEST_F(WindowProperties, DialogsBelongToTheMainWindow) {
    makeDir("Data");
    startIn();
    enterMainWindow();
    const struct {
        void (TSDIAppForm::*command)();
        QWidget* dialog;
        QString title;
    } cases[] = {
        {&TSDIAppForm::Rename1Click, Form1, "Rename"},
        {&TSDIAppForm::CreateDirectory1Click, CreateDirect, "Create Directory"},
        {&TSDIAppForm::Quicksetfilemask1Click, Form2, "Set File Masks"},
    };
    for (const auto& c : cases) {
        (SDIAppForm->*c.command)();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.dialog)) << c.title.toStdString();
        expectBelongsTo(c.dialog, SDIAppForm, c.title);
        EXPECT_EQ(taskbarEntries(), QStringList{"Quillfen - Project Manager"});
        c.dialog->hide();
    }
}

TEST_F(WindowProperties, BoxesAndTheSaveDialogBelongToTheMainWindow) {
    writeFile("a.cs", "x\r\n");
    makeDir("Data");
    startIn();
    enterMainWindow();
    checkModal([] { qf::platform::guarded([] { throw std::runtime_error("Disk full"); }); },
               "Quillfen");
    SDIAppForm->FileListBox1->setFocus();
    clickEntry(0);
    checkModal([] { SDIAppForm->Delete1Click(); }, "Confirm Delete");
    checkModal([] { SDIAppForm->FileNew1Execute(); }, "Save As");
}

TEST_F(WindowProperties, AnOpenDialogFollowsTheSplashThroughAbout) {
    makeDir("Data");
    startIn();
    enterMainWindow();
    SDIAppForm->Quicksetfilemask1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));

    SDIAppForm->About1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    expectBelongsTo(Form2, Form3, "Set File Masks");
    EXPECT_EQ(taskbarEntries(), QStringList{"Quillfen"});

    QTest::mouseClick(Form3->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(SDIAppForm));
    expectBelongsTo(Form2, SDIAppForm, "Set File Masks");
    EXPECT_EQ(taskbarEntries(), QStringList{"Quillfen - Project Manager"});
}

// Raised before any window is up (an unreadable settings file at start), the error box is
// the program's only window, so it keeps its own entry.
TEST(WindowPropertiesAlone, ErrorBoxWithNoWindowShownKeepsItsEntry) {
    qf::platform::setApplicationTitle("Quillfen");
    bool checked = false;
    qf::test::handlingModals([] { qf::platform::showErrorBox("File access denied"); },
                             [&](QWidget* modal) {
                                 if (!checked && QTest::qWaitForWindowExposed(modal)) {
                                     const X11Window seen = readX11Window(modal);
                                     EXPECT_EQ(seen.netName, "Quillfen");
                                     EXPECT_FALSE(
                                         seen.states.contains("_NET_WM_STATE_SKIP_TASKBAR"));
                                     checked = true;
                                 }
                                 if (auto* dialog = qobject_cast<QDialog*>(modal))
                                     dialog->done(0);
                             });
    EXPECT_TRUE(checked);
}

} // namespace
