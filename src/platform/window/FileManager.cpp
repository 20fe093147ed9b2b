// GLib's headers use names Qt defines as macros, so this file includes no Qt.
#include "platform/window/FileManager.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <memory>
#include <string_view>

namespace qf::platform {

namespace {

constexpr const char* kFolderType = "inode/directory";

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, ObjectUnref>;

// Quillfen, or its folder launcher, under whatever entry names it.
bool startsQuillfen(GAppInfo* app) {
    const char* executable = g_app_info_get_executable(app);
    if (!executable)
        return false;
    std::string_view name = executable;
    name.remove_prefix(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    return name == "quillfen" || name == "quillfen-open-folder";
}

// Other programs claim folders too (editors, disk-usage viewers); only an entry in the
// FileManager category stands in for the default.
bool isFileManager(GAppInfo* app) {
    if (!G_IS_DESKTOP_APP_INFO(app))
        return false;
    const char* categories = g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(app));
    if (!categories)
        return false;
    const std::string_view list = categories;
    for (std::size_t from = 0; from < list.size();) {
        std::size_t end = list.find(';', from);
        if (end == std::string_view::npos)
            end = list.size();
        if (list.substr(from, end - from) == "FileManager")
            return true;
        from = end + 1;
    }
    return false;
}

AppInfo chooseFolderHandler() {
    AppInfo chosen(g_app_info_get_default_for_type(kFolderType, FALSE));
    if (chosen && !startsQuillfen(chosen.get()))
        return chosen;
    chosen.reset();
    GList* all = g_app_info_get_all_for_type(kFolderType);
    for (GList* item = all; item; item = item->next) {
        auto* app = static_cast<GAppInfo*>(item->data);
        if (!startsQuillfen(app) && isFileManager(app)) {
            chosen.reset(G_APP_INFO(g_object_ref(app)));
            break;
        }
    }
    g_list_free_full(all, g_object_unref);
    return chosen;
}

} // namespace

std::string folderHandler() {
    const AppInfo app = chooseFolderHandler();
    const char* id = app ? g_app_info_get_id(app.get()) : nullptr;
    return id ? id : "";
}

bool openInFileManager(const std::string& directory) {
    const AppInfo app = chooseFolderHandler();
    if (!app)
        return false;
    GFile* folder = g_file_new_for_path(directory.c_str());
    GList files{folder, nullptr, nullptr};
    GError* error = nullptr;
    const bool started = g_app_info_launch(app.get(), &files, nullptr, &error);
    g_clear_error(&error);
    g_object_unref(folder);
    return started;
}

} // namespace qf::platform
