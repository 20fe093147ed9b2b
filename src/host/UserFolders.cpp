#include "host/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace qf::host {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

namespace {

// "quillfen" in the folder the variable names when that is an absolute path, else in fallback
// under the home folder.
std::string userFolder(const char* variable, const char* fallback) {
    if (const char* folder = std::getenv(variable); folder && folder[0] == '/')
        return std::string(folder) + "/quillfen";
    return homeFolder() + fallback + "/quillfen";
}

} // namespace

std::string stateFolder() {
    return userFolder("XDG_STATE_HOME", "/.local/state");
}

std::string cacheFolder() {
    return userFolder("XDG_CACHE_HOME", "/.cache");
}

} // namespace qf::host
