/*
 * Converts byte-string paths to Qt text for display and back, name by name between '/' separators.
 * toDisplay decides per name whether it is UTF-8 (isUtf8) or Windows-1252. fromShown repeats that
 * check on the originally shown bytes, so each edited name is encoded back the same way, falling
 * back to fromTyped's UTF-8.
 */
#include "platform/text/DisplayText.h"

#include "host/Windows1252.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace qf::platform {

namespace {

// Sequence length implied by a lead byte; 0 for continuation bytes 0x80–0xBF, for 0xC0 and 0xC1
// (which could only start overlong forms), and for 0xF5 and above.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether the sequence at bytes[at] is well formed: no overlong form, no surrogate, nothing
// beyond U+10FFFF.
bool wellFormedAt(std::string_view bytes, std::size_t at, int length) {
    // A sequence cut short by the end of the name is malformed, and this check also keeps the loop
    // below within bounds.
    if (at + static_cast<std::size_t>(length) > bytes.size())
        return false;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t cp = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest code point each length may carry; E0 80 80 decodes to 0, below 0x800, and is
    // rejected as overlong.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return cp >= smallest[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// An empty name counts as UTF-8.
bool isUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const int length = sequenceLength(static_cast<unsigned char>(bytes[at]));
        if (length == 0 || !wellFormedAt(bytes, at, length))
            return false;
        at += static_cast<std::size_t>(length);
    }
    return true;
}

// Callers pass only scalar values; fromTyped replaces lone surrogates beforehand. For example,
// U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendName(QString& text, std::string_view name) {
    if (isUtf8(name)) {
        text += QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        return;
    }
    // Every byte maps to one character here, so the name's length in characters equals its length
    // in bytes.
    for (const char byte : name)
        text += QChar(host::decodeWindows1252(static_cast<unsigned char>(byte)));
}

// The name in Windows-1252, or nothing when one of its characters has no byte there.
std::optional<std::string> inWindows1252(const QString& name) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(name.size()));
    for (const QChar c : name) {
        const int byte = host::encodeWindows1252(c.unicode());
        // A single character with no Windows-1252 byte makes the whole name fall back to UTF-8.
        if (byte < 0)
            return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::vector<std::string_view> namesOf(std::string_view bytes) {
    std::vector<std::string_view> names;
    // Splits exactly as QStringList::split does. An empty input gives one empty name and "a/"
    // gives "a" and "", so indices match the split text in fromShown.
    for (std::size_t start = 0;;) {
        const std::size_t end = bytes.find('/', start);
        names.push_back(bytes.substr(start, end - start));
        if (end == std::string_view::npos)
            return names;
        start = end + 1;
    }
}

} // namespace

QString toDisplay(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t start = 0;;) {
        const std::size_t end = bytes.find('/', start);
        appendName(text, bytes.substr(start, end - start));
        if (end == std::string_view::npos)
            return text;
        // Separators are copied, never decoded, so a '/' byte always stays a separator.
        text += QLatin1Char('/');
        start = end + 1;
    }
}

std::string fromTyped(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Only a high surrogate directly followed by a low one forms a pair. Each unpaired half
        // becomes EF BF BD.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(bytes, 0xFFFD); // half a pair cannot be stored
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

std::string fromShown(const QString& text, std::string_view shown) {
    const std::vector<std::string_view> shownNames = namesOf(shown);
    const QStringList names = text.split(QLatin1Char('/'));
    std::string bytes;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            bytes += '/';
        const auto at = static_cast<std::size_t>(i);
        std::optional<std::string> name;
        // Extra names typed beyond those shown, and names shown as UTF-8, are encoded as typed.
        if (at < shownNames.size() && !isUtf8(shownNames[at]))
            name = inWindows1252(names[i]);
        bytes += name ? *name : fromTyped(names[i]);
    }
    return bytes;
}

} // namespace qf::platform
