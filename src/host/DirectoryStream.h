#pragma once

#include <dirent.h>
#include <string>
#include <string_view>

namespace qf::host {

// Other = devices, sockets, FIFOs and dangling links: what the browser calls system entries.
enum class EntryKind { File, Directory, Other };
// The kind of a stat's st_mode.
EntryKind kindOfMode(unsigned mode);

// One open directory read entry by entry, each name looked at where the directory read put it,
// so that a caller keeping a few entries of a big directory copies only those.
class DirectoryStream {
public:
    // Opens path. Raises IoError.
    explicit DirectoryStream(const std::string& path);
    // Opens name inside the directory open on parentFd, following links, without building its
    // path. Raises IoError.
    DirectoryStream(int parentFd, const char* name);
    ~DirectoryStream();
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
    DIR* dir_;
    std::string path_;
};

} // namespace qf::host
