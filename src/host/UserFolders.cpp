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

std::string stateFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return std::string(state) + "/quillfen";
    return homeFolder() + "/.local/state/quillfen";
}

} // namespace qf::host
