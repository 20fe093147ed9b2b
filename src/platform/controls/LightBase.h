#pragma once

#include <QColor>

class QPalette;
class QWidget;

namespace qf::platform {

// The design's fixed inks (navy in the browser, black and blue in the preview, the splash's
// credits) were chosen for a light base; on a dark desktop palette they would stand on a dark
// one. This gives a control that light base whatever the desktop's palette: a white field, a
// light face, and selection colours under which white text stays readable. Inks the control
// set itself (its text roles) are kept; everything without a fixed ink follows the desktop.
void applyLightBase(QWidget* control);

// The light base itself: black text on white, a light grey face, white on navy for selections.
QPalette lightBasePalette();

// The design's navy: the browser's ink and the ground of selections.
QColor navy();

} // namespace qf::platform
