// The configuration read ahead at start-up leaves out one step of FcInit(); every answer the
// program's text depends on must be the one the library's own configuration gives.
#include "platform/text/FontConfiguration.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets Config release its configuration through FcConfigDestroy.
struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

std::string unparsed(FcPattern* pattern) {
    FcChar8* text = FcNameUnparse(pattern);
    // FcNameUnparse may return null, which becomes the empty string, and the text is copied before
    // it is freed.
    std::string result = text ? reinterpret_cast<const char*>(text) : "";
    FcStrFree(text);
    return result;
}

// What a look-up of the pattern gives: the best match with its rendering settings (hinting,
// antialiasing), then the files of the whole fallback order.
std::vector<std::string> lookUp(FcConfig* config, const char* request) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    // Config substitution comes first, then defaults, so that both configurations complete the
    // pattern in the same way.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    std::vector<std::string> answer;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        answer.push_back(unparsed(match));
        FcPatternDestroy(match);
    }
    // The trim flag drops fonts that add no coverage, and no charset result is asked for.
    if (FcFontSet* order = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
        for (int i = 0; i < order->nfont; ++i) {
            FcChar8* file = nullptr;
            // Fonts without a file entry are skipped.
            if (FcPatternGetString(order->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                answer.emplace_back(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(order);
    }
    FcPatternDestroy(pattern);
    return answer;
}

std::vector<std::string> everyFont(FcConfig* config) {
    // An empty pattern matches every font, and the object set limits which fields each listing
    // holds.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT,
                                           FC_SLANT, FC_SPACING, FC_LANG, nullptr);
    std::vector<std::string> fonts;
    if (FcFontSet* listed = FcFontList(config, all, fields)) {
        for (int i = 0; i < listed->nfont; ++i)
            fonts.push_back(unparsed(listed->fonts[i]));
        FcFontSetDestroy(listed);
    }
    FcObjectSetDestroy(fields);
    FcPatternDestroy(all);
    return fonts;
}

TEST(FontConfiguration, ReadAheadAnswersEveryLookUpAsTheLibrarysOwnReading) {
    // The library's full load is the reference against which the read-ahead configuration is
    // compared.
    const Config own(FcInitLoadConfigAndFonts());
    const Config ahead(qf::platform::readFontConfiguration());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(ahead, nullptr) << "the system's configuration reads without a fallback";
    const char* requests[] = {
        "MS Sans Serif:pixelsize=11",
        "MS Sans Serif:pixelsize=13:slant=100",
        "Liberation Sans:pixelsize=11",
        "Times New Roman:pixelsize=13",
        "Liberation Serif:weight=200",
        "sans-serif",
        "serif",
        "monospace",
        "Arial",
        "DejaVu Sans Mono:spacing=100",
        "No Such Family Anywhere",
        ":lang=ja",
        ":lang=ar",
        ":charset=4e00",
    };
    // Each request compares the best match and the whole ordered fallback list under both
    // configurations.
    for (const char* request : requests)
        EXPECT_EQ(lookUp(ahead.get(), request), lookUp(own.get(), request)) << request;
    // The full font list is also compared in order, catching differences that no request above
    // happens to touch.
    EXPECT_EQ(everyFont(ahead.get()), everyFont(own.get()));
}

} // namespace
