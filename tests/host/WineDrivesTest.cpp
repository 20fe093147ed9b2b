/*
 * Checks how Wine prefixes and Steam libraries found under a home folder turn into drives, titles,
 * start-directory drives and a found game base. Each test builds a FakeWineHome under the resolved
 * temporary root. drivesOf lists the mounted volumes and then each prefix's letters from a
 * DriveHost, driveOfPath answers through the host set by setDriveHost, and findWinePrefixes and
 * steamLibraries feed findTribesBase.
 */
#include "host/WineDrives.h"

#include "host/Drives.h"
#include "host/TribesFolders.h"
#include "support/FakeWineHome.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace qf::host;

namespace {

// canonical resolves links in the temporary root's path, so expected paths are spelled as resolved
// paths.
std::string real(const std::string& path) {
    return std::filesystem::canonical(path).string();
}

class WineDrivesTest : public qf::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fake = std::make_unique<qf::test::FakeWineHome>(real(root()));
    }
    // Keeps only the shown text of each drive, so a whole list compares in one expectation.
    std::vector<std::string> texts(const std::vector<Drive>& drives) const {
        std::vector<std::string> shown;
        for (const auto& drive : drives)
            shown.push_back(drive.text);
        return shown;
    }
    std::unique_ptr<qf::test::FakeWineHome> fake;
};

} // namespace

// Every place players keep prefixes, each prefix once (~/.steam/steam is the same Steam), in the
// order of the places; the libraries on the share and the stick are never looked into.
TEST_F(WineDrivesTest, DriveListShowsEachLetterOfEachPrefixAfterTheVolumes) {
    const DriveHost host = fake->driveHost();
    const auto drives = drivesOf(host.mountTable(), host);
    // Volumes come first, with the share shown with its source, then each prefix's letters, titled
    // by its path under home or by a name found through Steam.
    EXPECT_EQ(texts(drives), (std::vector<std::string>{
                                 "/ []",
                                 fake->at("vault") + " []",
                                 root() + "/share server:/export",
                                 "C: [~/.wine]",
                                 "D: [~/.wine]",
                                 "C: [~/.local/share/wineprefixes/office]",
                                 "C: [Portal 2]",
                                 "C: [Steam 777]",
                                 "C: [~/Games/tribes]",
                                 "C: [~/.local/share/bottles/bottles/Gaming]",
                                 "C: [~/.PlayOnLinux/wineprefix/Tribes]",
                             }));
    // Z: is "/" and E: is the mounted vault: listed already, so left out. The stick is not a
    // place a file manager shows, and its library is not looked into.
    EXPECT_EQ(drives[3].root, fake->wineC());
    EXPECT_EQ(drives[3].type, DriveType::Fixed);
    EXPECT_EQ(drives[4].root, fake->at("data"));
    // Entries 6 and 7 are the two prefixes titled through Steam.
    EXPECT_EQ(drives[6].root, fake->protonC());
    EXPECT_EQ(drives[7].root, fake->libraryC());
}

TEST_F(WineDrivesTest, StartDirectoryInsideAPrefixBelongsToItsCDrive) {
    // setDriveHost changes what driveOfPath consults for the whole process, so the system host is
    // put back at the end.
    setDriveHost(fake->driveHost());
    const std::string base = fake->wineC() + "/Dynamix/Tribes/base";
    std::filesystem::create_directories(base);
    EXPECT_EQ(driveOfPath(base), fake->wineC());
    EXPECT_EQ(driveOfPath(fake->protonC() + "/Program Files (x86)"), fake->protonC());
    // The prefix folder lies outside its own drive_c, so the answer falls back to the root volume.
    EXPECT_EQ(driveOfPath(fake->at(".wine")), "/") << "the prefix itself is not on its C:";
    setDriveHost(systemDriveHost());
}

// $WINEPREFIX comes first and is titled by its path; a prefix reached twice is listed once.
TEST_F(WineDrivesTest, WinePrefixVariableAndPathsOutsideHome) {
    WineSearch search;
    search.home = fake->home();
    search.winePrefix = root() + "/lib2/steamapps/compatdata/777/pfx";
    const auto prefixes = findWinePrefixes(search, steamLibraries(search.home, nullptr));
    ASSERT_GE(prefixes.size(), 2u);
    EXPECT_EQ(prefixes[0].title, root() + "/lib2/steamapps/compatdata/777/pfx");
    // Met again through the library, the same prefix would be titled Steam 777, so no later title
    // may be that.
    for (std::size_t i = 1; i < prefixes.size(); ++i)
        EXPECT_NE(prefixes[i].title, "Steam 777") << "found again through the library";
}

// Whatever the files of Steam hold, the prefixes are still found.
TEST_F(WineDrivesTest, BrokenSteamFilesLoseOnlyWhatTheyBreak) {
    const std::string steam = fake->at(".local/share/Steam/steamapps");
    // Cutting the root and its slash off the front makes the path relative, as writeFile takes it.
    qf::test::TempDirTest::writeFile(steam.substr(root().size() + 1) + "/libraryfolders.vdf",
                                     "\"libraryfolders\" { \"0\" { \"path\" \"/nowhere");
    // The cut-off library file still gives /nowhere, so the second library is lost; the manifest's
    // name is unreadable, so its prefix falls back to a title of Steam and its number.
    qf::test::TempDirTest::writeFile(steam.substr(root().size() + 1) + "/appmanifest_620.acf",
                                     "\"AppState\" { \"appid\" }}}} \"name\"");
    const DriveHost host = fake->driveHost();
    const auto shown = texts(drivesOf(host.mountTable(), host));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "C: [Steam 620]"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "C: [Steam 777]"), shown.end())
        << "the second library is named by the file only";
}

TEST_F(WineDrivesTest, TribesBaseIsFoundAtTheUsualPathsInAnyLetterCase) {
    struct Case {
        const char* game;
        const char* base;
        const char* executable;
        const char* volume;
        bool found;
    };
    // Each case installs into its own numbered root, so earlier installs cannot be found; the
    // letter case of every path part and file is ignored.
    const Case cases[] = {
        {".wine/drive_c/Dynamix/Tribes", "base", "Tribes.exe", "Entities.vol", true},
        {".local/share/Steam/steamapps/compatdata/620/pfx/drive_c/Program Files (x86)/Dynamix/"
         "Tribes",
         "base", "Tribes.exe", "x.vol", true},
        {"Games/tribes/drive_c/PROGRAM FILES/dynamix/TRIBES", "BASE", "TRIBES.EXE", "X.VOL", true},
        {".wine/drive_c/games/tribes", "Base", "tribes.exe", "a.Vol", true},
        {".local/share/Steam/steamapps/common/Tribes", "base", "Tribes.exe", "a.vol", true},
        // Not the game: no volume, or no executable beside base, or not at an install path.
        {".wine/drive_c/Dynamix/Tribes", "base", "Tribes.exe", "", false},
        {".wine/drive_c/Dynamix/Tribes", "base", "", "a.vol", false},
        {".wine/drive_c/Elsewhere/Tribes", "base", "Tribes.exe", "a.vol", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const qf::test::FakeWineHome home(root() + "/" + std::to_string(++n));
        home.installTribes(c.game, c.base, c.executable, c.volume);
        WineSearch search;
        search.home = home.home();
        const auto libraries = steamLibraries(search.home, nullptr);
        const auto found = findTribesBase(findWinePrefixes(search, libraries), libraries);
        if (c.found) {
            ASSERT_TRUE(found) << c.game;
            // The answer is the base folder as spelled on disk, such as BASE in the third case.
            EXPECT_EQ(*found, home.at(std::string(c.game) + "/" + c.base)) << c.game;
        } else {
            // value_or prints the path found when none was expected.
            EXPECT_FALSE(found) << c.game << " found " << found.value_or("");
        }
    }
}
