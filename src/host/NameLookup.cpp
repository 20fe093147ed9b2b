#include "host/NameLookup.h"

#include "host/DirectoryStream.h"
#include "host/IoError.h"
#include "host/Wildcard.h"

#include <algorithm>
#include <sys/stat.h>

namespace qf::host {

namespace {

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldAscii(x) == foldAscii(y);
           });
}

} // namespace

std::optional<std::string> findNameIgnoringCase(const std::string& folder,
                                                const std::string& name) {
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    struct stat st {};
    // The exact spelling is the common case and costs no directory read.
    if (::lstat((prefix + name).c_str(), &st) == 0)
        return name;
    // The names are compared where the directory read put them: a big start-up directory is
    // read through here, and only a match is copied.
    std::optional<std::string> found;
    try {
        DirectoryStream dir(folder.empty() ? "." : folder);
        DirectoryStream::Entry entry{};
        while (dir.next(entry))
            if (equalIgnoringAsciiCase(name, entry.name) && (!found || *found > entry.name))
                found = std::string(entry.name);
    } catch (const IoError&) {
        return std::nullopt; // a folder that cannot be read holds no match
    }
    return found;
}

} // namespace qf::host
