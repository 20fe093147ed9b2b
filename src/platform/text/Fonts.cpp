#include "platform/text/Fonts.h"

namespace qf::platform {

namespace {

const auto kSerif = QStringLiteral("Times New Roman");
const auto kSans = QStringLiteral("MS Sans Serif");

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    // Set explicitly so that a bold or italic parent does not pass its style on.
    font.setBold(false);
    font.setItalic(false);
    return font;
}

} // namespace

void installFontSubstitutes() {
    QFont::insertSubstitution(kSerif, QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(kSans, QStringLiteral("Liberation Sans"));
}

QFont dialogFont() {
    return pixelFont(kSans, 11);
}

QFont systemFont() {
    return pixelFont(kSans, 13);
}

QFont browserFont() {
    return pixelFont(kSerif, 13);
}

} // namespace qf::platform
