#include "platform/controls/BrowserLook.h"

#include "platform/controls/LightBase.h"
#include "platform/text/Fonts.h"

#include <QPalette>
#include <QWidget>

namespace qf::platform {

QColor browserInk() {
    return navy();
}

void applyBrowserLook(QWidget* control) {
    control->setFont(browserFont());
    QPalette colours = control->palette();
    // Text for entries, window text for labels and button text for the closed drop-down.
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        colours.setColor(role, browserInk());
    control->setPalette(colours);
    applyLightBase(control);
}

} // namespace qf::platform
