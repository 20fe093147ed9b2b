#include "platform/text/DisplayText.h"

#include "host/Windows1252.h"

#include <gtest/gtest.h>
#include <string_view>

using qf::platform::fromShown;
using qf::platform::fromTyped;
using qf::platform::toDisplay;
using namespace std::string_view_literals;

namespace {

QString text(std::u16string_view characters) {
    return QString::fromUtf16(characters.data(), static_cast<qsizetype>(characters.size()));
}

} // namespace

// Each name shows as UTF-8 or wholly as Windows-1252, and the text shown gives back its bytes.
TEST(DisplayText, NamesShowOneWayEachAndComeBackByteForByte) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string_view shown;
    };
    const std::vector<Case> cases = {
        {"empty", "", u""},
        {"ASCII", "Intro.cs", u"Intro.cs"},
        {"a mask line", "*.cs;*.vol", u"*.cs;*.vol"},
        {"UTF-8", "caf\xc3\xa9.cs", u"caf\u00e9.cs"},
        {"UTF-8, four bytes", "\xf0\x9f\x98\x80.cs", u"\U0001F600.cs"},
        {"a Windows quote", "Gaia\x92s Intro.cs", u"Gaia\u2019s Intro.cs"},
        {"a Windows letter", "caf\xe9.cs", u"caf\u00e9.cs"},
        {"Windows, every stretch", "\x80\x8a\x9f\xa0\xe9\xff",
         u"\u20ac\u0160\u0178\u00a0\u00e9\u00ff"},
        {"the undefined bytes", "\x81\x8d\x8f\x90\x9d.cs", u"\x81\x8d\x8f\x90\x9d.cs"},
        {"a sequence cut short", "\xc3", u"\u00c3"},
        {"an overlong slash", "\xc0\xaf", u"\u00c0\u00af"},
        {"an encoded surrogate", "\xed\xa0\x80", u"\u00ed\u00a0\u20ac"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\u00f4\x90\u20ac\u20ac"},
        // A valid sequence beside a stray byte: the whole name is read as Windows-1252.
        {"mixed", "\xc3\xa9t\xe9 \xff.cs", u"\u00c3\u00a9t\u00e9 \u00ff.cs"},
        {"mixed, four bytes", "\xf0\x9f\x98\x80 \xff\xfe",
         u"\u00f0\u0178\u02dc\u20ac \u00ff\u00fe"},
        {"a path, each name its own way", "/home/jos\xc3\xa9/Gaia\x92s/x",
         u"/home/jos\u00e9/Gaia\u2019s/x"},
        {"a mask written by a Windows program", "*.cs;*\xe9*.vol", u"*.cs;*\u00e9*.vol"},
        {"NUL", std::string("nul\0byte", 8), u"nul\0byte"sv},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toDisplay(c.bytes), text(c.shown)) << c.what;
        EXPECT_EQ(fromShown(text(c.shown), c.bytes), c.bytes) << c.what;
    }
}

// The same characters as the preview shows for the byte, from the same table.
TEST(DisplayText, AStrayByteShowsAsThePreviewShowsIt) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string name(1, static_cast<char>(byte));
        EXPECT_EQ(toDisplay(name),
                  QString(QChar(qf::host::decodeWindows1252(static_cast<unsigned char>(byte)))))
            << byte;
        EXPECT_EQ(fromShown(toDisplay(name), name), name) << byte;
    }
}

TEST(DisplayText, TypedTextIsUtf8AndEditedTextKeepsEachNamesWay) {
    // Typed text is UTF-8 even where it reads like a name shown from Windows-1252.
    EXPECT_EQ(fromTyped(text(u"Gaia\u2019s")), "Gaia\xe2\x80\x99s");
    EXPECT_EQ(fromTyped(text(u"\U0001F600")), "\xf0\x9f\x98\x80");
    // Half a surrogate pair cannot be stored as is.
    EXPECT_EQ(fromTyped(QString(QChar(0xD800))), "\xef\xbf\xbd");

    // A mask line written on Windows with a mask added keeps its own byte ...
    EXPECT_EQ(fromShown(text(u"*\u00e9*.vol;*.txt"), "*\xe9*.vol"), "*\xe9*.vol;*.txt");
    // ... unless a character added has no byte there: then the name is written as typed.
    EXPECT_EQ(fromShown(text(u"*\u00e9*;\u65e5"), "*\xe9*"), "*\xc3\xa9*;\xe6\x97\xa5");
    // A name of a path shown from UTF-8, or added to it, is written as typed.
    EXPECT_EQ(fromShown(text(u"/jos\u00e9/Gaia\u2019s/new\u2019"), "/jos\xc3\xa9/Gaia\x92s"),
              "/jos\xc3\xa9/Gaia\x92s/new\xe2\x80\x99");
}
