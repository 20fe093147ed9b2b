/*
 * Runs the shared creation steps of a dialog in a fixed order, calling the caller's
 * createComponents back between setting the dialog font and handing the dialog to the shown
 * window.
 */
#include "forms/DialogSetUp.h"

#include "platform/text/Fonts.h"
#include "platform/window/Placement.h"
#include "platform/window/WindowOwner.h"

#include <QWidget>

namespace qf::forms {

void setUpDialog(QWidget* dialog, const QString& caption, const QRect& designFrame,
                 const std::function<void()>& createComponents) {
    dialog->setWindowTitle(caption);
    dialog->setFont(platform::dialogFont());
    createComponents();
    platform::belongToShownWindow(dialog);
    platform::placeAtDesignFrame(dialog, designFrame);
}

} // namespace qf::forms
