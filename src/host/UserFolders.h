#pragma once

#include <string>

namespace qf::host {

// The user's home folder: $HOME, else the one of the password entry; empty when neither is known.
std::string homeFolder();

// Where the program keeps what it remembers between runs: "quillfen" in $XDG_STATE_HOME, or in
// ~/.local/state when that is unset or not an absolute path. Not made here.
std::string stateFolder();

// Where the program keeps what it can make again, only to be quicker next time: "quillfen" in
// $XDG_CACHE_HOME, or in ~/.cache when that is unset or not an absolute path. Not made here.
std::string cacheFolder();

} // namespace qf::host
