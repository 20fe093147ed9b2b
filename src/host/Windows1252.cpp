/*
 * Maps single bytes to UTF-16 characters and back. A 32-entry table covers 0x80 to 0x9F, and every
 * other byte stands for the character of the same value.
 */
#include "host/Windows1252.h"

namespace qf::host {

namespace {

// 0x80 to 0x9F, the only stretch where the code page differs from Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isUndefined(unsigned char byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

} // namespace

char16_t decodeWindows1252(unsigned char byte) {
    // Only this range goes through the table: byte 0x81 reads entry 1, while 0x41 or 0xE9 comes
    // back unchanged.
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

int encodeWindows1252(char16_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return character;
    // A linear scan of the 32 entries. Character U+0081 is found at entry 1 and gives 0x81 back,
    // so undefined bytes round-trip. U+0080 appears in no entry and gives -1.
    for (int byte = 0x80; byte <= 0x9F; ++byte)
        if (kHighControls[byte - 0x80] == character)
            return byte;
    return -1;
}

bool hasWindows1252Glyph(unsigned char byte) {
    // 0x7F counts as having a glyph, since only the five undefined bytes are refused from 0x20 up.
    if (byte < 0x20)
        return byte == '\t';
    return !isUndefined(byte);
}

} // namespace qf::host
