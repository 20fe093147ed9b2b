/*
 * Builds the floor listing from the masks' suffixes and a single getdents pass. Only regular files
 * not starting with '.' whose names end in a suffix, ignoring case, are kept. Their names are
 * packed into one string with start offsets, then an index order is sorted by lowercased name.
 */
#include "ListFloor.h"

#include "FloorDirents.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <strings.h>
#include <unistd.h>

namespace qf::bench {

namespace {

// ".cs" of "*.cs", and so on.
std::vector<std::string> suffixesOf(const std::string& masks) {
    std::vector<std::string> suffixes;
    std::size_t start = 0;
    // With "*.cs;*.vol", the first pass takes "*.cs" and sets start to 5. The second pass finds no
    // ';', takes "*.vol" and sets start to 11, which ends the loop. An empty string or a trailing
    // ';' yields an empty mask, which throws.
    while (start <= masks.size()) {
        const std::size_t end = std::min(masks.find(';', start), masks.size());
        const std::string mask = masks.substr(start, end - start);
        if (mask.size() < 2 || mask[0] != '*' || mask.find_first_of("*?", 1) != std::string::npos)
            throw std::invalid_argument("the floor takes masks *.ext only: " + mask);
        suffixes.push_back(mask.substr(1));
        start = end + 1;
    }
    return suffixes;
}

bool endsWithIgnoringCase(const char* name, std::size_t length, const std::string& suffix) {
    return length >= suffix.size() &&
           ::strncasecmp(name + length - suffix.size(), suffix.c_str(), suffix.size()) == 0;
}

} // namespace

FloorListing listFloor(const std::string& directory, const std::string& masks) {
    const std::vector<std::string> suffixes = suffixesOf(masks);
    FloorListing listing;
    // The leading 0 means name i spans starts[i] to starts[i+1], so starts always holds one more
    // entry than there are names.
    listing.starts.push_back(0);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + directory);
    forEachDirent(fd, [&](const dirent64& entry) {
        // Entries whose type the directory read does not report as DT_REG are skipped, symlinks
        // included.
        if (entry.d_type != DT_REG || entry.d_name[0] == '.')
            return;
        const std::size_t length = std::strlen(entry.d_name);
        if (std::none_of(suffixes.begin(), suffixes.end(), [&](const std::string& suffix) {
                return endsWithIgnoringCase(entry.d_name, length, suffix);
            }))
            return;
        listing.order.push_back(static_cast<std::uint32_t>(listing.starts.size() - 1));
        listing.names.append(entry.d_name, length);
        listing.starts.push_back(static_cast<std::uint32_t>(listing.names.size()));
    });
    ::close(fd);

    // Only ASCII letters change, byte for byte, so the folded copy shares the offsets in starts.
    std::string folded(listing.names);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const auto slice = [&](const std::string& text, std::uint32_t name) {
        return std::string_view(text).substr(listing.starts[name],
                                             listing.starts[name + 1] - listing.starts[name]);
    };
    std::sort(listing.order.begin(), listing.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (const int order = slice(folded, a).compare(slice(folded, b)))
            return order < 0;
        // Names that fold equal, such as "A.cs" and "a.cs", fall back to raw byte order, which
        // puts "A.cs" first and keeps the sort a strict total order.
        return slice(listing.names, a) < slice(listing.names, b);
    });
    return listing;
}

} // namespace qf::bench
