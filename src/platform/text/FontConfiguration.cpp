#include "platform/text/FontConfiguration.h"

#include <fontconfig/fontconfig.h>
#include <thread>

namespace qf::platform {

namespace {

void setAsCurrent() {
    FcConfig* config = readFontConfiguration();
    if (!config)
        return;
    // The splash awaits this before its first font look-up. Should a desktop's platform theme
    // have read the configuration meanwhile, while the application object was made, this one
    // takes its place: both come from the same files, and the library frees the other only
    // once nothing holds it.
    FcConfigSetCurrent(config);
    FcConfigDestroy(config); // the library holds its own reference to the current one
}

// Joined by awaitFontConfiguration(), or at the latest when the program ends.
std::jthread& reader() {
    static std::jthread thread;
    return thread;
}

} // namespace

void startReadingFontConfiguration() {
    if (!reader().joinable())
        reader() = std::jthread(setAsCurrent);
}

void awaitFontConfiguration() {
    if (reader().joinable())
        reader().join();
}

// Does what FcInit() does but for one step: FcInit() also parses every configuration file of
// the library's template folder, including the ones the configuration does not use, only to
// list their descriptions (fc-conflist); that is a third of its time and changes no match.
FcConfig* readFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config)
        return nullptr;
    bool usable = FcConfigParseAndLoad(config, nullptr, FcTrue) == FcTrue;
    if (usable) {
        // Without one FcInit() adds a cache folder of its own, and warns.
        FcStrList* cacheFolders = FcConfigGetCacheDirs(config);
        usable = cacheFolders && FcStrListNext(cacheFolders);
        if (cacheFolders)
            FcStrListDone(cacheFolders);
    }
    if (usable && FcConfigBuildFonts(config))
        return config;
    FcConfigDestroy(config);
    return nullptr;
}

} // namespace qf::platform
