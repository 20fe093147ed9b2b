#pragma once

#include <dirent.h>
#include <sys/types.h>

namespace qf::bench {

// The floors' directory read: getdents into one buffer, each entry handed to visit where the
// read put it.
template <typename Visit> void forEachDirent(int fd, Visit visit) {
    alignas(dirent64) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            visit(*entry);
        }
    }
}

} // namespace qf::bench
