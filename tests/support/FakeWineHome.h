#pragma once

#include "host/Drives.h"

#include <string>

namespace qf::test {

// A home folder laid out as players have it, made under a test's folder: a Wine prefix
// (~/.wine, its Z: at "/", its D: at a folder of the home, its E: at a mounted volume), one in
// ~/.local/share/wineprefixes, a native Steam (with its ~/.steam/steam link) whose
// libraryfolders.vdf names a second library, a library on a network share and one on a USB
// stick, Proton prefixes in the libraries (one with an app manifest), Lutris, Bottles and
// PlayOnLinux prefixes, and folders in those places that are not prefixes.
class FakeWineHome {
public:
    explicit FakeWineHome(std::string root);

    const std::string& home() const { return home_; }
    // home()/relative
    std::string at(const std::string& relative) const { return home_ + "/" + relative; }
    // Where each prefix's C: drive is.
    std::string wineC() const { return at(".wine/drive_c"); }
    std::string protonC() const {
        return at(".local/share/Steam/steamapps/compatdata/620/pfx/drive_c");
    }
    std::string libraryC() const { return root_ + "/lib2/steamapps/compatdata/777/pfx/drive_c"; }

    // The mount table: "/", the volume mounted in the home, the network share and the stick.
    std::string mountTable() const;
    // The drive facts of the machine this home is on, finding the prefixes in it; the stick's
    // device is the removable one.
    host::DriveHost driveHost() const;

    // Puts a TRIBES installation at relative, the game's folder: the game's executable, and its
    // base folder with a volume and a Data folder; each name spelled as given.
    void installTribes(const std::string& relative, const std::string& base = "base",
                       const std::string& executable = "Tribes.exe",
                       const std::string& volume = "Entities.vol") const;

private:
    std::string root_;
    std::string home_;
};

} // namespace qf::test
