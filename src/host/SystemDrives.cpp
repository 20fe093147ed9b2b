// The drive facts of the running system.
#include "host/Directory.h"
#include "host/Drives.h"
#include "host/FileDescriptor.h"
#include "host/IoError.h"
#include "host/MountTable.h"
#include "host/TextFile.h"
#include "host/UserFolders.h"
#include "host/WineDrives.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qf::host {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// udev writes a label's blanks and other unsafe bytes as \xHH in the link's name.
std::string decodeLabel(const std::string& name) {
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // An escape needs all four bytes and two hex digits: "My\x20Disk" becomes "My Disk", since
        // 2 * 16 + 0 = 32 is a blank, while a lone or malformed backslash is copied as it is.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            hexValue(name[i + 2]) >= 0 && hexValue(name[i + 3]) >= 0) {
            label += static_cast<char>(hexValue(name[i + 2]) * 16 + hexValue(name[i + 3]));
            i += 3;
        } else {
            label += name[i];
        }
    }
    return label;
}

// Follows each link with stat and returns the decoded name of the first block device whose major
// and minor numbers match; empty when none does.
std::string labelOf(DeviceNumber device) {
    static const std::string folder = "/dev/disk/by-label";
    std::vector<DirEntry> links;
    try {
        links = listDirectory(folder);
    } catch (const IoError&) {
        return {}; // no labelled volume at all
    }
    for (const auto& link : links) {
        struct stat st {};
        if (::stat((folder + "/" + link.name).c_str(), &st) == 0 && S_ISBLK(st.st_mode) &&
            ::major(st.st_rdev) == device.major && ::minor(st.st_rdev) == device.minor)
            return decodeLabel(link.name);
    }
    return {};
}

// The flag belongs to the whole disk; a partition finds it one level up.
bool isRemovable(DeviceNumber device) {
    // For device 8:1 this reads /sys/dev/block/8:1/removable, then the file one folder up when
    // that one is empty or missing; an unreadable flag means not removable.
    const std::string node =
        "/sys/dev/block/" + std::to_string(device.major) + ":" + std::to_string(device.minor);
    std::string flag = readSmallFile(node + "/removable");
    if (flag.empty())
        flag = readSmallFile(node + "/../removable");
    return !flag.empty() && flag[0] == '1';
}

WineSearch searchOver(std::vector<MountEntry> table, DriveHost facts) {
    WineSearch search;
    search.home = homeFolder();
    if (const char* prefix = std::getenv("WINEPREFIX"))
        search.winePrefix = prefix;
    // The table and facts are moved into the check, so it answers from the mount table it was
    // given, not from the system's current one.
    search.untouchable = [table = std::move(table),
                          facts = std::move(facts)](const std::string& path) {
        return onNetworkOrRemovable(table, path, facts);
    };
    return search;
}

} // namespace

DriveHost systemDriveHost() {
    DriveHost host;
    host.mountTable = mountTableText;
    // getpwuid can return null; home and user then stay empty, as they do for a null field.
    if (const passwd* user = ::getpwuid(::getuid())) {
        host.home = user->pw_dir ? user->pw_dir : "";
        host.user = user->pw_name ? user->pw_name : "";
    }
    host.label = labelOf;
    host.removable = isRemovable;
    // The prefixes are looked for once a run: the tree asks for the drives at every move.
    auto found = std::make_shared<std::optional<std::vector<Drive>>>();
    // facts copies host before wineDrives is set, so the copy given to searchOver has no
    // wineDrives. found is shared by every copy of the DriveHost, and only the first call's mount
    // table decides the result; later tables are ignored.
    host.wineDrives = [found, facts = host](const std::vector<MountEntry>& table) {
        if (!*found) {
            const WineSearch search = searchOver(table, facts);
            *found = wineDrivesOf(
                findWinePrefixes(search, steamLibraries(search.home, search.untouchable)),
                search.untouchable);
        }
        return **found;
    };
    return host;
}

namespace {
DriveHost& hostInUse() {
    // Built on first use; setDriveHost assigns into it, so a reference already taken from
    // driveHost sees the new host.
    static DriveHost host = systemDriveHost();
    return host;
}
} // namespace

const DriveHost& driveHost() {
    return hostInUse();
}

void setDriveHost(DriveHost host) {
    hostInUse() = std::move(host);
}

WineSearch systemWineSearch() {
    const DriveHost& host = driveHost();
    // Without a mountTable source the table is parsed from empty text.
    return searchOver(parseMountInfo(host.mountTable ? host.mountTable() : std::string()), host);
}

} // namespace qf::host
