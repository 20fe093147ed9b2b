#pragma once

#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace qf::forms {

// What every dialog window does as it is made: its caption and the dialog font first, so that
// its controls are made in that font; then its controls; then it belongs to the shown window
// and takes its place at its design frame.
void setUpDialog(QWidget* dialog, const QString& caption, const QRect& designFrame,
                 const std::function<void()>& createComponents);

} // namespace qf::forms
