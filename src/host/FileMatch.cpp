#include "host/FileMatch.h"

#include "host/DirectoryStream.h"
#include "host/IoError.h"
#include "host/MaskSet.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace qf::host {

namespace {

// The masks that read the same directory, so that each directory is read once.
struct MaskGroup {
    std::string directory; // empty: the listed directory itself
    MaskSet masks;
};

std::vector<MaskGroup> groupMasks(const std::string& maskList) {
    std::vector<MaskGroup> groups;
    std::size_t start = 0;
    while (start <= maskList.size()) {
        std::size_t end = maskList.find(';', start);
        if (end == std::string::npos)
            end = maskList.size();
        const std::string_view mask(maskList.data() + start, end - start);
        start = end + 1;
        const auto slash = mask.rfind('/');
        const std::string_view pattern =
            slash == std::string_view::npos ? mask : mask.substr(slash + 1);
        if (pattern.empty())
            continue; // matches nothing
        const std::string dir = slash == std::string_view::npos ? std::string()
                                : slash == 0                    ? std::string("/")
                                             : std::string(mask.substr(0, slash));
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const MaskGroup& g) { return g.directory == dir; });
        if (group == groups.end())
            group = groups.insert(groups.end(), MaskGroup{dir, {}});
        group->masks.add(pattern);
    }
    return groups;
}

std::string join(const std::string& directory, const std::string& name) {
    if (name.front() == '/')
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Opens the directory a group of masks reads; a directory part that cannot be read is like a
// mask that matches nothing, the listed directory itself raises.
std::optional<DirectoryStream> openGroup(const std::string& directory, const MaskGroup& group) {
    if (group.directory.empty())
        return std::optional<DirectoryStream>(std::in_place, directory);
    try {
        return std::optional<DirectoryStream>(std::in_place, join(directory, group.directory));
    } catch (const IoError&) {
        return std::nullopt;
    }
}

} // namespace

NameList matchingFileNames(const std::string& directory, const std::string& maskList) {
    NameList names;
    for (const auto& group : groupMasks(maskList)) {
        std::optional<DirectoryStream> dir = openGroup(directory, group);
        if (!dir)
            continue;
        DirectoryStream::Entry entry{};
        while (dir->next(entry)) {
            // Cheap tests first: most entries of a big directory fail the masks, and only the
            // links and unknown types among the rest need a stat to tell their kind.
            if (entry.name[0] == '.' ||
                (entry.type != DT_REG && entry.type != DT_LNK && entry.type != DT_UNKNOWN))
                continue;
            const std::size_t matching = group.masks.count(entry.name);
            if (matching == 0 || dir->kindOf(entry) != EntryKind::File)
                continue;
            names.append(entry.name, matching);
        }
    }
    names.sortIgnoringCase();
    return names;
}

} // namespace qf::host
