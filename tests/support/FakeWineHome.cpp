/*
 * Builds a fake home tree on disk for drive-discovery tests and describes the machine around it.
 * The constructor creates Wine prefixes, Steam libraries and decoy folders under root_/home.
 * mountTable lists the mounts those paths sit on. driveHost wires that table and the home into a
 * host::DriveHost whose wineDrives hook runs the real prefix search. installTribes adds game files
 * afterwards.
 */
#include "support/FakeWineHome.h"

#include "host/WineDrives.h"

#include <filesystem>
#include <fstream>

namespace qf::test {

namespace fs = std::filesystem;

namespace {

// Creates missing parent folders first; with the default empty text it leaves an empty file.
void write(const std::string& path, const std::string& text = {}) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void link(const std::string& target, const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    fs::create_directory_symlink(target, path);
}

// A prefix as Wine makes one: C: at drive_c, Z: at the file system's root.
void makePrefix(const std::string& prefix) {
    fs::create_directories(prefix + "/drive_c/windows");
    // Relative target: dosdevices/../drive_c resolves to the prefix's own drive_c.
    link("../drive_c", prefix + "/dosdevices/c:");
    link("/", prefix + "/dosdevices/z:");
}

} // namespace

FakeWineHome::FakeWineHome(std::string root) : root_(std::move(root)), home_(root_ + "/home") {
    makePrefix(at(".wine"));
    fs::create_directories(at("data"));
    // D: is relative (dosdevices/../../data is home/data) while E: is absolute into the mounted
    // vault, covering both link forms.
    link("../../data", at(".wine/dosdevices/d:"));
    fs::create_directories(at("vault"));
    link(at("vault"), at(".wine/dosdevices/e:"));
    // Not drive letters.
    link("/dev/sr0", at(".wine/dosdevices/d::"));
    link("/dev/ttyS0", at(".wine/dosdevices/com1"));

    makePrefix(at(".local/share/wineprefixes/office"));
    fs::create_directories(at(".local/share/wineprefixes/empty"));

    const std::string steam = at(".local/share/Steam");
    // Lists library 0 at this Steam folder and libraries 1 to 3 at root_/lib2, root_/share/lib and
    // root_/stick/lib, the last two lying under the share and stick that mountTable mounts.
    write(steam + "/steamapps/libraryfolders.vdf",
          "\"libraryfolders\"\n{\n"
          "\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
              steam +
              "\"\n\t\t\"label\"\t\t\"\"\n"
              "\t\t\"apps\"\n\t\t{\n\t\t\t\"620\"\t\t\"123\"\n\t\t}\n\t}\n"
              "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
              root_ +
              "/lib2\"\n\t}\n"
              "\t\"2\"\n\t{\n\t\t\"path\"\t\t\"" +
              root_ +
              "/share/lib\"\n\t}\n"
              "\t\"3\"\n\t{\n\t\t\"path\"\t\t\"" +
              root_ +
              "/stick/lib\"\n\t}\n"
              "}\n");
    makePrefix(steam + "/steamapps/compatdata/620/pfx");
    write(steam + "/steamapps/appmanifest_620.acf",
          "\"AppState\"\n{\n\t\"appid\"\t\t\"620\"\n\t\"name\"\t\t\"Portal 2\"\n}\n");
    // A game that was removed leaves its compatdata folder without a prefix.
    fs::create_directories(steam + "/steamapps/compatdata/999");
    link("../.local/share/Steam", at(".steam/steam"));
    makePrefix(root_ + "/lib2/steamapps/compatdata/777/pfx");
    makePrefix(root_ + "/share/lib/steamapps/compatdata/888/pfx");
    makePrefix(root_ + "/stick/lib/steamapps/compatdata/555/pfx");

    makePrefix(at("Games/tribes"));
    fs::create_directories(at("Games/readme-folder"));
    makePrefix(at(".local/share/bottles/bottles/Gaming"));
    makePrefix(at(".PlayOnLinux/wineprefix/Tribes"));
}

std::string FakeWineHome::mountTable() const {
    // Lines follow mountinfo's field order: mount id, parent id, major:minor, root, mount point,
    // options, a dash, file system type, source, super options. The vault is device 8:4, the share
    // nfs4 on 0:50, the stick vfat on 8:17.
    return "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
           "2 1 8:4 / " +
           at("vault") +
           " rw - ext4 /dev/sda4 rw\n"
           "3 1 0:50 / " +
           root_ +
           "/share rw - nfs4 server:/export rw\n"
           "4 1 8:17 / " +
           root_ + "/stick rw - vfat /dev/sdb1 rw\n";
}

host::DriveHost FakeWineHome::driveHost() const {
    host::DriveHost facts;
    const std::string table = mountTable();
    facts.mountTable = [table] { return table; };
    facts.home = home_;
    facts.label = [](host::DeviceNumber) { return std::string(); };
    // Only 8:17, the stick's device in mountTable, counts as removable; every label is empty.
    facts.removable = [](host::DeviceNumber device) {
        return device.major == 8 && device.minor == 17;
    };
    host::DriveHost withWine = facts;
    // The hook captures facts as they were before wineDrives was set, so the onNetworkOrRemovable
    // check does not carry the hook itself.
    withWine.wineDrives = [facts, home = home_](const std::vector<host::MountEntry>& mounts) {
        host::WineSearch search;
        search.home = home;
        search.untouchable = [&](const std::string& path) {
            return host::onNetworkOrRemovable(mounts, path, facts);
        };
        return host::wineDrivesOf(
            host::findWinePrefixes(search, host::steamLibraries(home, search.untouchable)),
            search.untouchable);
    };
    return withWine;
}

void FakeWineHome::installTribes(const std::string& relative, const std::string& base,
                                 const std::string& executable, const std::string& volume) const {
    // An empty executable or volume name skips that file, while base/Data is always created, so a
    // test can build installs lacking either piece.
    const std::string game = at(relative);
    if (!executable.empty())
        write(game + "/" + executable);
    if (!volume.empty())
        write(game + "/" + base + "/" + volume);
    fs::create_directories(game + "/" + base + "/Data");
}

} // namespace qf::test
