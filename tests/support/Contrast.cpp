/*
 * Measures how readable rendered text is. Colours are reduced to WCAG relative luminance and
 * compared as a ratio. backgroundOf, inkContrast and boxOf scan a rectangle of an image, clipped
 * to the image, with near deciding which pixels count as a given colour. inkContrast takes the
 * commonest colour as the ground, checks that something else was drawn, then rates the stated ink
 * against that ground.
 */
#include "support/Contrast.h"

#include <QPalette>
#include <cmath>
#include <map>

namespace qf::test {

namespace {

double channel(int value) {
    // Scales an 8-bit sRGB channel to 0..1 and linearises it: small values divide by 12.92, the
    // rest follow the 2.4 power curve.
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

bool near(QRgb a, const QColor& b) {
    // Each channel may differ by at most 8, so (100,100,100) matches (108,92,100) but not
    // (109,100,100); alpha is ignored.
    return std::abs(qRed(a) - b.red()) <= 8 && std::abs(qGreen(a) - b.green()) <= 8 &&
           std::abs(qBlue(a) - b.blue()) <= 8;
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance goes on top, so argument order does not matter; white and black give
    // (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor backgroundOf(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb most = 0;
    int best = -1;
    for (const auto& [colour, count] : counts)
        if (count > best) {
            best = count;
            most = colour;
        }
    return QColor::fromRgb(most);
}

double inkContrast(const QImage& image, const QRect& area, const QColor& ink) {
    const QColor ground = backgroundOf(image, area);
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (!near(image.pixel(x, y), ground))
                return contrastRatio(ink, ground);
    return 0;
}

QRect boxOf(const QImage& image, const QRect& area, const QColor& fill) {
    QRect box;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (near(image.pixel(x, y), fill))
                box |= QRect(x, y, 1, 1);
    return box;
}

QPalette darkDesktopPalette() {
    QPalette dark;
    const QColor text(239, 240, 241);
    // Active and Inactive get identical colours; Disabled sets only the six roles below and keeps
    // the default-constructed palette's others.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, QColor(49, 54, 59));
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, QColor(35, 38, 41));
        dark.setColor(group, QPalette::AlternateBase, QColor(42, 46, 50));
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, QColor(49, 54, 59));
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(29, 90, 138));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::ToolTipBase, QColor(49, 54, 59));
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, QColor(160, 160, 160));
        dark.setColor(group, QPalette::Light, QColor(70, 76, 82));
        dark.setColor(group, QPalette::Midlight, QColor(60, 65, 70));
        dark.setColor(group, QPalette::Mid, QColor(40, 44, 48));
        dark.setColor(group, QPalette::Dark, QColor(25, 27, 30));
        dark.setColor(group, QPalette::Shadow, QColor(10, 10, 10));
        dark.setColor(group, QPalette::BrightText, Qt::white);
        dark.setColor(group, QPalette::Link, QColor(61, 174, 233));
    }
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 124, 128));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 124, 128));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 124, 128));
    dark.setColor(QPalette::Disabled, QPalette::Window, QColor(49, 54, 59));
    dark.setColor(QPalette::Disabled, QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::Disabled, QPalette::Button, QColor(49, 54, 59));
    return dark;
}

} // namespace qf::test
