/*
 * Checks decodeWindows1252, encodeWindows1252 and hasWindows1252Glyph, which map between bytes and
 * UTF-16 units and tell which bytes have something to show.
 */
#include "host/Windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, DecodingAndGlyphs) {
    using qf::host::decodeWindows1252;
    using qf::host::hasWindows1252Glyph;
    EXPECT_EQ(decodeWindows1252('A'), u'A');
    EXPECT_EQ(decodeWindows1252(0x80), u'\u20AC');
    EXPECT_EQ(decodeWindows1252(0x93), u'\u201C');
    EXPECT_EQ(decodeWindows1252(0x9F), u'\u0178');
    EXPECT_EQ(decodeWindows1252(0xE9), u'\u00E9');
    EXPECT_EQ(decodeWindows1252(0x81), u'\u0081');
    EXPECT_EQ(decodeWindows1252(0), u'\0');
    // Tab counts as a glyph, but the other control bytes listed do not.
    for (int byte : {0x00, 0x01, 0x0B, 0x1F, 0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_FALSE(hasWindows1252Glyph(static_cast<unsigned char>(byte))) << byte;
    for (int byte : {0x09, 0x20, 0x61, 0x80, 0x8E, 0x9F, 0xA0, 0xFF})
        EXPECT_TRUE(hasWindows1252Glyph(static_cast<unsigned char>(byte))) << byte;
}

TEST(Windows1252, EveryByteComesBackFromItsCharacter) {
    for (int byte = 0; byte <= 0xFF; ++byte)
        EXPECT_EQ(qf::host::encodeWindows1252(
                      qf::host::decodeWindows1252(static_cast<unsigned char>(byte))),
                  byte);
    // U+0080 and U+009F give -1 because bytes 0x80 and 0x9F decode to other characters, while 0x81
    // decodes to U+0081 itself and so comes back.
    for (const char16_t missing : {u'\u0080', u'\u009F', u'\u0100', u'\u65E5', u'\uFFFD'})
        EXPECT_EQ(qf::host::encodeWindows1252(missing), -1) << int(missing);
}
