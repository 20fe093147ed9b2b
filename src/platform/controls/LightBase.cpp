#include "platform/controls/LightBase.h"

#include <QPalette>
#include <QWidget>

namespace qf::platform {

namespace {

// The roles that carry a control's ink; the rest make up its base.
bool isInk(QPalette::ColorRole role) {
    return role == QPalette::Text || role == QPalette::WindowText || role == QPalette::ButtonText;
}

} // namespace

QColor navy() {
    return QColor(0, 0, 128);
}

QPalette lightBasePalette() {
    // Generated from a light face: black text, white base, navy highlight with white text.
    QPalette light(QColor(240, 240, 240));
    light.setColor(QPalette::Highlight, navy());
    light.setColor(QPalette::HighlightedText, Qt::white);
    light.setColor(QPalette::PlaceholderText, QColor(96, 96, 96));
    return light;
}

void applyLightBase(QWidget* control) {
    const QPalette own = control->palette();
    QPalette light = lightBasePalette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (isInk(r) && own.isBrushSet(g, r))
                light.setBrush(g, r, own.brush(g, r));
        }
    control->setPalette(light);
}

} // namespace qf::platform
