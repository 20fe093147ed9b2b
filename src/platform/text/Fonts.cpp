#include "platform/text/Fonts.h"

#include "platform/text/FontConfiguration.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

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

QString installedFamily(const QString& family) {
    awaitFontConfiguration();
    // The names Qt matches a requested family against, in any case (QFontDatabase::hasFamily()
    // would also ask fontconfig for the family's aliases, as slow as the search this spares).
    const QStringList installed = QFontDatabase::families();
    const auto named = [&](const QString& name) {
        return std::find_if(installed.begin(), installed.end(), [&](const QString& entry) {
            return entry.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    if (named(family) != installed.end())
        return family;
    for (const QString& substitute : QFont::substitutes(family))
        if (const auto entry = named(substitute); entry != installed.end())
            return *entry; // as the font spells it: the substitute table keeps names lowercased
    return family;
}

} // namespace qf::platform
