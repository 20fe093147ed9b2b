#pragma once

#include "host/FileDescriptor.h"

#include <string>

namespace qf::host {

// The temporary file that takes a file's place once it holds the new text: ".<name>.XXXXXX"
// in the file's folder, the Xs six letters or digits. Its writer holds it under an exclusive
// lock (flock) for as long as it may still take that place; the system drops the lock when the
// writer ends, however it ends, so a temporary that nobody holds was left by a writer killed
// before it could rename or remove it.
struct TemporaryBeside {
    std::string name; // empty when none could be made (errno tells why)
    FileDescriptor fd;
    // The same open file, locked: keep it open until the temporary has taken its place, also
    // after fd is closed.
    FileDescriptor lock;
};

[[nodiscard]] TemporaryBeside makeTemporaryBeside(const std::string& path);

// Removes the temporaries of path that nobody holds. Nothing else is touched: other names, a
// name of that shape that is not a regular file, a temporary whose writer still runs. Errors
// are passed over: what cannot be removed now is tried again at the next write.
void removeStaleTemporaries(const std::string& path);

} // namespace qf::host
