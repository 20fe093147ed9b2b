#pragma once

#include <QColor>

class QWidget;

namespace qf::platform {

// The drive selector, the directory tree and the file list are designed in Times New Roman
// at 13 pixels with navy ink on a light base; each control takes the look from here so the
// three stay alike.
QColor browserInk();
void applyBrowserLook(QWidget* control);

} // namespace qf::platform
