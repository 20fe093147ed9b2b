#pragma once

#include <QString>

class QAction;
class QWidget;

namespace qf::platform {

// How long the pointer rests before a tooltip comes up, and how long a tool button's tooltip
// stays up, in milliseconds.
inline constexpr int kToolTipDelayMs = 500;
inline constexpr int kToolTipLifetimeMs = 2500;

// A hint is "short|long": the short part is the tooltip, the long part the status-bar text;
// a hint without "|" serves as both.
QString hintShortPart(const QString& hint);
QString hintLongPart(const QString& hint);

void setHint(QWidget* widget, const QString& hint);
QString hintOf(const QWidget* widget);
void setHint(QAction* item, const QString& hint);
QString hintOf(const QAction* item);

// A widget's hint also describes it to screen readers (the long part). A tool button's hint
// also gives it its tooltip, shown for kToolTipLifetimeMs, and its accessible name (the short
// part).
void setToolButtonHint(QWidget* button, const QString& hint);

} // namespace qf::platform
