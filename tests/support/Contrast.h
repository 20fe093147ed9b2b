#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace qf::test {

// The contrast ratio of two colours as WCAG defines it, from 1 (same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// The colour most pixels of the stretch have: the background text is drawn on.
QColor backgroundOf(const QImage& image, const QRect& area);

// The contrast of ink, the colour the control paints its text with, on the background the
// rendering shows in area; 0 when the area holds nothing but background (no text drawn).
// WCAG measures the colours given, not the blend of an antialiased glyph edge.
double inkContrast(const QImage& image, const QRect& area, const QColor& ink);

// The smallest rectangle inside area holding every pixel of colour fill; empty when none.
QRect boxOf(const QImage& image, const QRect& area, const QColor& fill);

// A dark desktop palette that is readable in itself (light text on dark grounds, a selection
// that white text stands out on), as dark themes of the desktops give.
QPalette darkDesktopPalette();

} // namespace qf::test
