/*
 * Finds the home folder from $HOME, else the password entry, and derives the program's state and
 * cache folders from XDG variables holding absolute paths, else from fallbacks under home.
 */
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

std::string userFolder(const char* variable, const char* fallback) {
    if (const char* folder = std::getenv(variable); folder && folder[0] == '/')
        return folder;
    return homeFolder() + fallback;
}

std::string stateFolder() {
    return userFolder("XDG_STATE_HOME", "/.local/state") + "/quillfen";
}

std::string cacheFolder() {
    return userFolder("XDG_CACHE_HOME", "/.cache") + "/quillfen";
}

} // namespace qf::host
