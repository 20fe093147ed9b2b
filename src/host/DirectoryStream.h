#pragma once

#include "host/FileDescriptor.h"

#include <cstddef>
#include <dirent.h>
#include <memory>
#include <string>
#include <string_view>

namespace qf::host {

// Other = devices, sockets, FIFOs and dangling links: what the browser calls system entries.
enum class EntryKind { File, Directory, Other };
// The kind of a stat's st_mode.
EntryKind kindOfMode(unsigned mode);

// One open directory read entry by entry, each name looked at where the directory read put it,
// so that a caller keeping a few entries of a big directory copies only those. The entries come
// straight from getdents into a buffer of the stream's own: a walk over a tree opens a great
// many directories, and each system call saved counts there.
class DirectoryStream {
public:
    // Opens path. Raises IoError.
    explicit DirectoryStream(const std::string& path);
    // Opens name inside the directory open on parentFd, following links, without building its
    // path. Raises IoError.
    DirectoryStream(int parentFd, const char* name);
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    struct Entry {
        std::string_view name; // valid until the next call of next()
        unsigned char type;    // the d_type the directory read gave
    };
    // The next entry other than "." and "..", or false at the end. Raises IoError.
    bool next(Entry& entry);
    // The entry's kind; a stat that follows links only when the type was a link or unknown.
    EntryKind kindOf(const Entry& entry) const;

    int fd() const;

private:
    std::unique_ptr<char[]> buffer_; // made first, so that a failure to make it leaks no descriptor
    FileDescriptor fd_;
    std::string path_;
    std::size_t filled_ = 0; // bytes the last read put in the buffer
    std::size_t at_ = 0;     // where the next entry starts
};

} // namespace qf::host
