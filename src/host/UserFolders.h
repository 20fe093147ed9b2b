#pragma once

#include <string>

namespace qf::host {

// The user's home folder: $HOME, else the one of the password entry; empty when neither is known.
std::string homeFolder();

// The folder a base-directory variable of the desktop's (XDG_CONFIG_HOME, XDG_CACHE_HOME ...)
// names when it is an absolute path, else fallback (such as "/.cache") under the home folder.
std::string userFolder(const char* variable, const char* fallback);

// Where the program keeps what it remembers between runs: "quillfen" in $XDG_STATE_HOME, or in
// ~/.local/state when that is unset or not an absolute path. Not made here.
std::string stateFolder();

// Where the program keeps what it can make again, only to be quicker next time: "quillfen" in
// $XDG_CACHE_HOME, or in ~/.cache when that is unset or not an absolute path. Not made here.
std::string cacheFolder();

} // namespace qf::host
