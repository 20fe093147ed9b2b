#include "platform/window/ErrorBox.h"

#include "platform/text/DisplayText.h"
#include "platform/window/ApplicationTitle.h"
#include "platform/window/DriveWait.h"
#include "platform/window/Placement.h"
#include "platform/window/WindowOwner.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <exception>

namespace qf::platform {

namespace {

// The window the user acted in when a step failed: the active one (a dialog they typed in),
// else the program's shown window; nullptr before any is up.
QWidget* windowActedIn() {
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    return shownOwnerWindow();
}

// The box as the user meets it: in front of, and centred on, the window they acted in (the
// screen when there is none). Placed once its own size is known, before it is mapped.
class PlacedBox : public QMessageBox {
public:
    PlacedBox(const std::string& message, QWidget* over)
        : QMessageBox(QMessageBox::Critical, toDisplay(applicationTitle()),
                      toDisplay(errorBoxText(message)), QMessageBox::Ok),
          over_(over) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        centreOver(this, over_);
    }

private:
    QPointer<QWidget> over_;
};

} // namespace

std::string errorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

void showErrorBox(const std::string& message) {
    QPointer<QWidget> actedIn = windowActedIn();
    QPointer<QWidget> focus = actedIn ? actedIn->focusWidget() : nullptr;
    // Owned by no window and application-modal, so every window of the program is disabled
    // while it is up, whichever of them raised it.
    PlacedBox box(message, actedIn);
    box.setWindowModality(Qt::ApplicationModal);
    belongToWindow(&box, actedIn);
    box.exec();
    // Back where the user was. Openbox hands the activation to the window the box was transient
    // for; other window managers pass it on as they see fit, and the user's next keys are meant
    // for the field they were in.
    if (actedIn && actedIn->isVisible()) {
        actedIn->activateWindow();
        if (focus && focus->window() == actedIn)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        showErrorBox(e.what());
    } catch (const WaitCancelled&) {
        // The user gave up waiting; the status bar has said so.
    }
}

} // namespace qf::platform
