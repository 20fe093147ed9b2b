/*
 * Builds per-byte glyph and advance tables for the preview's font. A byte that hasWindows1252Glyph
 * reports as drawable maps to the font's glyph for its decoded character. Any other byte maps to a
 * white-square placeholder. Advances are stored in 1/64 pixel.
 */
#include "preview/view/PreviewGlyphs.h"

#include "host/Windows1252.h"

#include <QFontMetrics>
#include <QList>
#include <cmath>

namespace qf::preview {

namespace {
// A white square: what the preview draws for a byte that has no character to show.
constexpr char16_t kPlaceholder = 0x25A1;
} // namespace

PreviewGlyphs::PreviewGlyphs(const QFont& font) : rawFont_(QRawFont::fromFont(font)) {
    const QFontMetrics metrics(font);
    ascent_ = metrics.ascent();
    lineHeight_ = std::max(1, metrics.height());

    const QList<quint32> placeholder = rawFont_.glyphIndexesForString(QString(QChar(kPlaceholder)));
    // If the font has no glyph for the placeholder either, glyph index 0 is used.
    const quint32 placeholderGlyph = placeholder.isEmpty() ? 0 : placeholder.first();
    QList<quint32> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        quint32 glyph = placeholderGlyph;
        // A TAB is drawn as the placeholder, but PreviewGlyphs::next places what follows it at the
        // next tab stop instead of using its advance.
        if (host::hasWindows1252Glyph(b) && b != '\t') {
            const QList<quint32> found =
                rawFont_.glyphIndexesForString(QString(QChar(host::decodeWindows1252(b))));
            // Glyph 0 is a font's missing-glyph entry, so it falls back to the placeholder too.
            if (!found.isEmpty() && found.first() != 0)
                glyph = found.first();
        }
        glyphs_[b] = glyph;
        glyphs.append(glyph);
    }
    const QList<QPointF> advances = rawFont_.advancesForGlyphIndexes(glyphs);
    // For example, a 7.3-pixel advance is stored as llround(467.2) = 467. If fewer advances come
    // back, the remaining bytes keep an advance of 0.
    for (int byte = 0; byte < 256 && byte < advances.size(); ++byte)
        advances_[static_cast<std::size_t>(byte)] = std::llround(advances[byte].x() * kSubpixels);
}

} // namespace qf::preview
