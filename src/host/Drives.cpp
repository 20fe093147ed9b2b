/*
 * Turns the text of a mountinfo table into the drive list and answers which drive or mount holds a
 * path. Each line is split into blank-separated fields, its escapes decoded, and kept as a
 * MountEntry. shownMounts then keeps the mounts a user would pick: "/", network shares, and
 * volumes under /media, /run/media/<user>, /mnt or the home. Hidden, system and bind mounts are
 * left out, and a later mount on the same point replaces an earlier one. drivesOf gives each kept
 * mount a type and a text, then adds the Wine drives not already covered. Every host fact comes
 * through a DriveHost, so fixtures can take the running system's place.
 */
#include "host/Drives.h"

#include "host/AsciiFold.h"
#include "host/Directory.h"

#include <algorithm>
#include <array>
#include <map>

namespace qf::host {

namespace {

// mountinfo writes blanks, tabs, newlines and backslashes of its fields as \ooo.
std::string decodeOctalEscapes(std::string_view field) {
    std::string decoded;
    decoded.reserve(field.size());
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash that is not followed by three octal digits is copied as it stands. The bound
        // check leaves room for the three digits after it.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            // Worked example: "\040" gives 0*64 + 4*8 + 0 = 32, a blank, so "My\040Disk" decodes
            // to "My Disk".
            decoded += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                         (field[i + 3] - '0'));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        // find returns npos once no blank is left, and min clamps that to the line's end. The end
        // > start test drops the empty fields that runs of blanks would make.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start)
            fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool parseDevice(std::string_view text, DeviceNumber& device) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    try {
        // stoul throws on text that is not a number or is out of range. The catch below turns that
        // into a rejected line rather than an exception.
        device.major = static_cast<unsigned>(std::stoul(std::string(text.substr(0, colon))));
        device.minor = static_cast<unsigned>(std::stoul(std::string(text.substr(colon + 1))));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool parseLine(std::string_view line, MountEntry& entry) {
    // id parent major:minor root mount-point options [optional...] - type source super-options
    const auto fields = splitFields(line);
    // The optional fields begin at index 6, so a line needs at least seven fields before the "-"
    // separator is searched for from there on.
    if (fields.size() < 7 || !parseDevice(fields[2], entry.device))
        return false;
    const auto separator = std::find(fields.begin() + 6, fields.end(), "-");
    // After "-" must come at least the type and the source, so the separator and two fields past
    // it are required.
    if (separator == fields.end() || fields.end() - separator < 3)
        return false;
    entry.fsRoot = decodeOctalEscapes(fields[3]);
    entry.mountPoint = decodeOctalEscapes(fields[4]);
    entry.fsType = decodeOctalEscapes(separator[1]);
    entry.source = decodeOctalEscapes(separator[2]);
    return true;
}

template <std::size_t N>
bool isOneOf(const std::string& value, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

bool isNetworkType(const std::string& type) {
    static constexpr std::array<std::string_view, 17> types = {
        "nfs",         "nfs4",      "cifs",           "smb3",           "smbfs",       "ncpfs",
        "afs",         "ceph",      "glusterfs",      "lustre",         "davfs",       "fuse.sshfs",
        "fuse.rclone", "fuse.s3fs", "fuse.glusterfs", "fuse.curlftpfs", "fuse.davfs2",
    };
    return isOneOf(type, types);
}

// Kernel interfaces, container layers, snap images and desktop helpers: never a user's volume.
bool isSystemType(const std::string& type) {
    static constexpr std::array<std::string_view, 29> types = {
        "proc",
        "sysfs",
        "devtmpfs",
        "devpts",
        "cgroup",
        "cgroup2",
        "mqueue",
        "debugfs",
        "tracefs",
        "securityfs",
        "pstore",
        "bpf",
        "configfs",
        "fusectl",
        "hugetlbfs",
        "autofs",
        "binfmt_misc",
        "efivarfs",
        "rpc_pipefs",
        "nsfs",
        "selinuxfs",
        "overlay",
        "squashfs",
        "nfsd",
        "fuse.gvfsd-fuse",
        "fuse.portal",
        "fuse.lxcfs",
        "fuse.snapfuse",
        "fuse.xdg-document-portal",
    };
    return isOneOf(type, types);
}

bool isStrictlyUnder(const std::string& base, const std::string& path) {
    // base itself is not under it: "/media" is not shown but "/media/usb" is. An empty base, such
    // as an unknown home, matches nothing.
    return !base.empty() && path != base && isPathPrefix(base, path);
}

// True when any component starts with '.', as in "/home/u/.cache/fs", so mounts inside hidden
// directories stay out of the list.
bool hasDotComponent(const std::string& path) {
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i] == '.' && (i == 0 || path[i - 1] == '/'))
            return true;
    return false;
}

bool isUnderRemovableMedia(const std::string& path, const DriveHost& host) {
    // /run/media is looked at only for a known user; with no user, only /media counts.
    return isStrictlyUnder("/media", path) ||
           (!host.user.empty() && isStrictlyUnder("/run/media/" + host.user, path));
}

bool isUserLocation(const std::string& path, const DriveHost& host) {
    // A home of "/" (service accounts) would make every mount a user's.
    const bool usableHome = host.home != "/";
    return isUnderRemovableMedia(path, host) || isStrictlyUnder("/mnt", path) ||
           (usableHome && isStrictlyUnder(host.home, path));
}

bool isShown(const MountEntry& mount, const DriveHost& host) {
    if (isSystemType(mount.fsType) || hasDotComponent(mount.mountPoint))
        return false;
    // The exclusions come first, so a network share at a hidden point or with a system type stays
    // hidden. Past them, a network share is shown wherever it is mounted.
    return isNetworkType(mount.fsType) || isUserLocation(mount.mountPoint, host);
}

std::string entryText(const MountEntry& mount, DriveType type, const DriveHost& host) {
    const auto labelled = [&] {
        // With no label function the label is empty, giving "/data []"; a volume labelled DATA
        // gives "/data [DATA]".
        const std::string label = host.label ? host.label(mount.device) : std::string();
        return mount.mountPoint + " [" + foldedAscii(label) + "]";
    };
    switch (type) {
    case DriveType::Removable:
        // Never asked for a label, so building the list never wakes the medium.
        return mount.mountPoint;
    case DriveType::Remote:
        // A share whose source says nothing falls back to the labelled form; otherwise the text is
        // the mount point and its source, as in "/mnt/s server:/export".
        if (mount.source.empty() || mount.source == "none")
            return labelled();
        return mount.mountPoint + " " + foldedAscii(mount.source);
    default:
        return labelled();
    }
}

// The Wine drives worth a place of their own: not "/", not a volume shown, not a root twice.
std::vector<Drive> wineDrivesBeside(const std::vector<MountEntry>& table,
                                    const std::vector<MountEntry>& shown, const DriveHost& host) {
    std::vector<Drive> kept;
    if (!host.wineDrives)
        return kept;
    // kept is searched too, so of two Wine drives with the same root only the first stays.
    const auto taken = [&](const std::string& root) {
        return root == "/" ||
               std::any_of(shown.begin(), shown.end(),
                           [&](const MountEntry& m) { return m.mountPoint == root; }) ||
               std::any_of(kept.begin(), kept.end(),
                           [&](const Drive& d) { return d.root == root; });
    };
    for (auto& drive : host.wineDrives(table))
        if (!taken(drive.root))
            kept.push_back(std::move(drive));
    return kept;
}

std::vector<std::string> rootsOf(const DriveHost& host) {
    // With no table function the table is empty. shownMounts still adds "/", so the roots are
    // never empty.
    const auto table = parseMountInfo(host.mountTable ? host.mountTable() : std::string());
    const auto shown = shownMounts(table, host);
    std::vector<std::string> roots;
    for (const auto& mount : shown)
        roots.push_back(mount.mountPoint);
    for (const auto& drive : wineDrivesBeside(table, shown, host))
        roots.push_back(drive.root);
    return roots;
}

std::string longestRoot(const std::vector<std::string>& roots, const std::string& path) {
    std::string best;
    // Worked example: with roots "/" and "/mnt/data", the path "/mnt/data/x" gives "/mnt/data".
    // "/mnt/database" gives "/", because the prefix test compares whole components. The result is
    // empty when no root fits.
    for (const auto& root : roots)
        if (root.size() > best.size() && isPathPrefix(root, path))
            best = root;
    return best;
}

} // namespace

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    std::vector<MountEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line is parsed even without a closing newline. Lines that fail to parse are
        // dropped without a word.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        MountEntry entry;
        if (parseLine(text.substr(start, end - start), entry))
            entries.push_back(std::move(entry));
        start = end + 1;
    }
    return entries;
}

std::vector<MountEntry> shownMounts(const std::vector<MountEntry>& table, const DriveHost& host) {
    // A later mount on the same point hides the earlier one.
    std::map<std::string, MountEntry> byRoot;
    // "/" is seeded, with a zero device and empty type and source, so it is listed even when the
    // table has no root mount.
    byRoot["/"] = MountEntry{{}, "/", "/", "", ""};
    std::vector<DeviceNumber> seenDevices;
    for (const auto& mount : table) {
        // A bind mount shows a directory of a file system that is mounted elsewhere already.
        const bool bind = mount.fsRoot != "/" && std::find(seenDevices.begin(), seenDevices.end(),
                                                           mount.device) != seenDevices.end();
        seenDevices.push_back(mount.device);
        // The root is always replaced by the latest root mount, whatever its type.
        if (mount.mountPoint == "/")
            byRoot["/"] = mount;
        else if (!bind && isShown(mount, host))
            byRoot[mount.mountPoint] = mount;
        else
            byRoot.erase(mount.mountPoint);
    }
    std::vector<MountEntry> shown;
    // The map orders by mount point, so the result is sorted by root with "/" first.
    for (auto& [root, mount] : byRoot)
        shown.push_back(std::move(mount));
    return shown;
}

DriveType driveType(const MountEntry& mount, const DriveHost& host) {
    const std::string& type = mount.fsType;
    // The order of tests decides the type: a network type wins over everything, and the removable
    // tests come last. host.removable is asked only when it is set.
    if (isNetworkType(type))
        return DriveType::Remote;
    if (type == "iso9660" || type == "udf")
        return DriveType::CdRom;
    if (type == "tmpfs" || type == "ramfs")
        return DriveType::Ram;
    if (isUnderRemovableMedia(mount.mountPoint, host) ||
        (host.removable && host.removable(mount.device)))
        return DriveType::Removable;
    return DriveType::Fixed;
}

bool onNetworkOrRemovable(const std::vector<MountEntry>& table, const std::string& path,
                          const DriveHost& host) {
    // A later mount on the same point hides the earlier one.
    const MountEntry* holder = nullptr;
    // The >= lets a later line with an equally long point win, so it follows the hiding rule. A
    // relative path matches no point and gives false.
    for (const auto& mount : table)
        if (isPathPrefix(mount.mountPoint, path) &&
            (!holder || mount.mountPoint.size() >= holder->mountPoint.size()))
            holder = &mount;
    if (!holder)
        return false;
    const DriveType type = driveType(*holder, host);
    return type == DriveType::Remote || type == DriveType::Removable;
}

std::vector<Drive> drivesOf(std::string_view mountInfo, const DriveHost& host) {
    const auto table = parseMountInfo(mountInfo);
    const auto shown = shownMounts(table, host);
    std::vector<Drive> drives;
    for (const auto& mount : shown) {
        const DriveType type = driveType(mount, host);
        // The text is built from the type just found, so a removable drive's label is never asked
        // for.
        drives.push_back({mount.mountPoint, type, entryText(mount, type, host)});
    }
    for (auto& drive : wineDrivesBeside(table, shown, host))
        drives.push_back(std::move(drive));
    return drives;
}

std::vector<Drive> listDrives() {
    const DriveHost& host = driveHost();
    return drivesOf(host.mountTable ? host.mountTable() : std::string(), host);
}

std::string driveOf(const std::vector<Drive>& drives, const std::string& path) {
    std::vector<std::string> roots;
    for (const auto& drive : drives)
        roots.push_back(drive.root);
    return longestRoot(roots, path);
}

std::string driveOfPath(const std::string& path) {
    // rootsOf builds no entry texts, so this never asks for labels.
    return longestRoot(rootsOf(driveHost()), path);
}

std::string mountOfPath(const std::string& path) {
    const DriveHost& host = driveHost();
    // "/" is seeded so any absolute path has an answer even when the table is empty.
    std::vector<std::string> points{"/"};
    for (auto& mount : parseMountInfo(host.mountTable ? host.mountTable() : std::string()))
        points.push_back(std::move(mount.mountPoint));
    // A relative path is first joined to currentDirectory() with a "/".
    return longestRoot(points,
                       !path.empty() && path[0] == '/' ? path : currentDirectory() + '/' + path);
}

bool isPathPrefix(const std::string& root, const std::string& path) {
    // "/" is the prefix of every absolute path. Any other root needs the path to stop there or
    // continue with '/': "/mnt" fits "/mnt/a" but not "/mntx".
    if (root == "/")
        return !path.empty() && path[0] == '/';
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

} // namespace qf::host
