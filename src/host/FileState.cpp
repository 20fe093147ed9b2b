/*
 * Joins eight stat fields of a path into one space-separated text, so that two calls compared as
 * strings show whether the path changed.
 */
#include "host/FileState.h"

#include <sys/stat.h>

namespace qf::host {

std::string fileState(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "missing";
    std::string state;
    // Each field is cast to long long so one list holds them all; each is followed by a space, the
    // last one too.
    for (const auto part :
         {static_cast<long long>(st.st_dev), static_cast<long long>(st.st_ino),
          static_cast<long long>(st.st_mode), static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_ctim.tv_sec), static_cast<long long>(st.st_ctim.tv_nsec),
          static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec)})
        state += std::to_string(part) + ' ';
    return state;
}

} // namespace qf::host
