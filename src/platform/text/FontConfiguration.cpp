#include "platform/text/FontConfiguration.h"

#include "host/UserFolders.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <thread>
#include <utility>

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

void addAll(std::vector<std::string>& files, FcStrList* list) {
    if (!list)
        return;
    while (const FcChar8* file = FcStrListNext(list))
        files.emplace_back(reinterpret_cast<const char*>(file));
    FcStrListDone(list);
}

std::string folderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('/'));
}

// Joined by awaitFontConfiguration(), or at the latest when the program ends.
std::jthread& reader() {
    static std::jthread thread;
    return thread;
}

} // namespace

void startReadingFontConfiguration() {
    static bool started = false;
    if (!std::exchange(started, true))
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

std::vector<std::string> fontFilesOf(const std::vector<std::string>& families) {
    awaitFontConfiguration();
    FcConfig* config = FcConfigGetCurrent();
    std::vector<std::string> files;
    addAll(files, FcConfigGetConfigFiles(config));
    // A file added beside them (conf.d) changes its folder.
    for (std::size_t i = 0, read = files.size(); i < read; ++i)
        files.push_back(folderOf(files[i]));
    const std::string userConfig = host::userFolder("XDG_CONFIG_HOME", "/.config") + "/fontconfig";
    const std::string data = host::userFolder("XDG_DATA_HOME", "/.local/share");
    for (const std::string& place :
         {userConfig, userConfig + "/conf.d", host::homeFolder() + "/.fonts.conf",
          host::homeFolder() + "/.fonts", data, data + "/fonts"})
        files.push_back(place);
    addAll(files, FcConfigGetFontDirs(config));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
    for (const std::string& family : families) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        if (FcFontSet* faces = FcFontList(config, pattern, wanted)) {
            for (int i = 0; i < faces->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    files.emplace_back(reinterpret_cast<const char*>(file));
            }
            FcFontSetDestroy(faces);
        }
        FcPatternDestroy(pattern);
    }
    FcObjectSetDestroy(wanted);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

} // namespace qf::platform
