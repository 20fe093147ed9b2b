#include "forms/WindowSet.h"

#include "forms/About.h"
#include "forms/FileMask.h"
#include "forms/Sdimain.h"
#include "forms/SplashFrame.h"
#include "forms/createdir.h"
#include "forms/renamer.h"
#include "platform/text/FontConfiguration.h"
#include "platform/text/Fonts.h"
#include "platform/window/AppStyle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWindow>

namespace qf::forms {

namespace {

// A window system that never shows the splash (a hidden desktop) holds the start no longer.
constexpr int kLongestWaitMs = 1000;

void createSplash(TForm3::Elements elements) {
    qf::platform::installFontSubstitutes();
    qf::platform::installAppStyle();
    Form3 = new TForm3(nullptr, elements);
}

bool onScreen(const QWidget* window) {
    return window->windowHandle() && window->windowHandle()->isExposed();
}

// Runs the loop, taking no user input (it stays queued for later), until the window system has
// shown the window: the window paints itself as it is exposed.
void waitUntilOnScreen(const QWidget* window) {
    const QDeadlineTimer deadline(kLongestWaitMs);
    QTimer wakeUp; // ends a wait for events at the deadline
    wakeUp.start(kLongestWaitMs);
    while (!onScreen(window) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}

} // namespace

void createWindowSet() {
    createSplash(TForm3::Elements::Now);
    createTheOtherWindows();
}

void prepareSplash() {
    // A splash shown from its kept frame needs no font before it is on screen, and a second
    // thread meanwhile would slow the start: the pages this process now shares with the one it
    // was forked from are copied as they are written, and with a second thread running each copy
    // must be announced to the other processor.
    if (!hasKeptSplashFrame())
        qf::platform::startReadingFontConfiguration();
}

void showMainForm() {
    Form3->show();
}

void showSplashFirst() {
    createSplash(TForm3::Elements::Later);
    const SplashFrame frame = keptSplashFrame(*Form3);
    const auto addElements = [] {
        qf::platform::startReadingFontConfiguration();
        Form3->addElements();
    };
    // Without a kept frame the elements draw the first frame; with one, they come once it is up.
    if (frame.kept.isNull())
        addElements();
    else
        Form3->showKeptFrame(frame.kept);
    showMainForm();
    waitUntilOnScreen(Form3);
    if (!frame.kept.isNull())
        addElements();
    keepSplashFrame(*Form3, frame);
}

// The order matters: the main window's creation handler runs before the dialogs exist, and the
// mask dialog, created last, reads the settings file last.
void createTheOtherWindows() {
    SDIAppForm = new TSDIAppForm;
    CreateDirect = new TCreateDirect(SDIAppForm);
    Form1 = new TForm1(SDIAppForm);
    Form2 = new TForm2(SDIAppForm);
}

void destroyWindowSet() {
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
    delete CreateDirect;
    CreateDirect = nullptr;
    delete SDIAppForm;
    SDIAppForm = nullptr;
    delete Form3;
    Form3 = nullptr;
}

} // namespace qf::forms
