#include "platform/text/Fonts.h"

#include "platform/text/FontConfiguration.h"

#include <QFontDatabase>
#include <QStringList>

namespace qf::platform {

void installFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    // Set explicitly so that a bold or italic parent does not pass its style on.
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QString installedFamily(const QString& family) {
    awaitFontConfiguration();
    // The names Qt matches a requested family against (QFontDatabase::hasFamily() would also
    // ask fontconfig for the family's aliases, as slow as the search this avoids).
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(family, Qt::CaseInsensitive))
        return family;
    for (const QString& substitute : QFont::substitutes(family))
        if (installed.contains(substitute, Qt::CaseInsensitive))
            return substitute;
    return family;
}

} // namespace qf::platform
