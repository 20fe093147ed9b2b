#include "platform/controls/BrowserLook.h"

#include "platform/controls/LightBase.h"
#include "platform/text/Fonts.h"

#include <QPalette>
#include <QWidget>

namespace qf::platform {

QColor browserInk() {
    return QColor(0x00, 0x00, 0x80); // navy
}

void applyBrowserLook(QWidget* control) {
    control->setFont(pixelFont(QStringLiteral("Times New Roman"), 13));
    QPalette colours = control->palette();
    // Text for entries, window text for labels and button text for the closed drop-down.
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        colours.setColor(role, browserInk());
    control->setPalette(colours);
    applyLightBase(control);
}

} // namespace qf::platform
