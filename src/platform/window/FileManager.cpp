// GLib's headers use names Qt defines as macros, so this file includes no Qt.
#include "platform/window/FileManager.h"

#include <dlfcn.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <memory>
#include <string_view>

namespace qf::platform {

namespace {

constexpr const char* kFolderType = "inode/directory";

// The calls Explore makes, under the names this file gives them.
#define QF_GIO_CALLS(X)                                                                            \
    X(objectRef, g_object_ref)                                                                     \
    X(objectUnref, g_object_unref)                                                                 \
    X(typeCheckInstanceIsA, g_type_check_instance_is_a)                                            \
    X(desktopAppInfoGetType, g_desktop_app_info_get_type)                                          \
    X(desktopAppInfoGetCategories, g_desktop_app_info_get_categories)                              \
    X(appInfoGetDefaultForType, g_app_info_get_default_for_type)                                   \
    X(appInfoGetAllForType, g_app_info_get_all_for_type)                                           \
    X(appInfoGetExecutable, g_app_info_get_executable)                                             \
    X(appInfoGetId, g_app_info_get_id)                                                             \
    X(appInfoLaunch, g_app_info_launch)                                                            \
    X(fileNewForPath, g_file_new_for_path)                                                         \
    X(listFreeFull, g_list_free_full)                                                              \
    X(clearError, g_clear_error)

// GIO is loaded when a folder is first opened, not linked: its libraries cost every start about
// a millisecond before the splash can show, and most runs never open a folder. Only the
// declarations come from GIO's headers; each call goes through the address looked up here.
class Gio {
public:
    static const Gio* get() {
        static const Gio loaded;
        return loaded.complete_ ? &loaded : nullptr;
    }

#define QF_GIO_MEMBER(member, name) decltype(&::name) member = nullptr;
    QF_GIO_CALLS(QF_GIO_MEMBER)
#undef QF_GIO_MEMBER

private:
    Gio() {
        // Never closed: the type system it registers must outlive every object it made.
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        complete_ = true;
        const auto find = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            complete_ = complete_ && call;
        };
#define QF_GIO_FIND(member, name) find(member, #name);
        QF_GIO_CALLS(QF_GIO_FIND)
#undef QF_GIO_FIND
    }

    bool complete_ = false;
};

struct ObjectUnref {
    void operator()(GAppInfo* object) const { Gio::get()->objectUnref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, ObjectUnref>;

// Quillfen, or its folder launcher, under whatever entry names it.
bool startsQuillfen(const Gio& gio, GAppInfo* app) {
    const char* executable = gio.appInfoGetExecutable(app);
    if (!executable)
        return false;
    std::string_view name = executable;
    name.remove_prefix(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    return name == "quillfen" || name == "quillfen-open-folder";
}

// Other programs claim folders too (editors, disk-usage viewers); only an entry in the
// FileManager category stands in for the default.
bool isFileManager(const Gio& gio, GAppInfo* app) {
    auto* instance = reinterpret_cast<GTypeInstance*>(app);
    if (!gio.typeCheckInstanceIsA(instance, gio.desktopAppInfoGetType()))
        return false;
    const char* categories =
        gio.desktopAppInfoGetCategories(reinterpret_cast<GDesktopAppInfo*>(app));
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

AppInfo chooseFolderHandler(const Gio& gio) {
    AppInfo chosen(gio.appInfoGetDefaultForType(kFolderType, FALSE));
    if (chosen && !startsQuillfen(gio, chosen.get()))
        return chosen;
    chosen.reset();
    GList* all = gio.appInfoGetAllForType(kFolderType);
    for (GList* item = all; item; item = item->next) {
        auto* app = static_cast<GAppInfo*>(item->data);
        if (!startsQuillfen(gio, app) && isFileManager(gio, app)) {
            chosen.reset(static_cast<GAppInfo*>(gio.objectRef(app)));
            break;
        }
    }
    gio.listFreeFull(all, gio.objectUnref);
    return chosen;
}

} // namespace

std::string folderHandler() {
    const Gio* gio = Gio::get();
    if (!gio)
        return "";
    const AppInfo app = chooseFolderHandler(*gio);
    const char* id = app ? gio->appInfoGetId(app.get()) : nullptr;
    return id ? id : "";
}

bool openInFileManager(const std::string& directory) {
    const Gio* gio = Gio::get();
    if (!gio)
        return false;
    const AppInfo app = chooseFolderHandler(*gio);
    if (!app)
        return false;
    GFile* folder = gio->fileNewForPath(directory.c_str());
    GList files{folder, nullptr, nullptr};
    GError* error = nullptr;
    const bool started = gio->appInfoLaunch(app.get(), &files, nullptr, &error);
    gio->clearError(&error);
    gio->objectUnref(folder);
    return started;
}

} // namespace qf::platform
