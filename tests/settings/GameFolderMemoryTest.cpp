#include "settings/GameFolderMemory.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

using namespace qf::settings;

namespace {

// The state folder points into the test's folder while it runs.
class GameFolderMemoryTest : public qf::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        if (const char* saved = std::getenv("XDG_STATE_HOME"))
            saved_ = saved;
        ::setenv("XDG_STATE_HOME", path("state").c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            ::setenv("XDG_STATE_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        TempDirTest::TearDown();
    }
    std::string memory() const { return readFile("state/quillfen/game-folder"); }

private:
    std::optional<std::string> saved_;
};

} // namespace

TEST_F(GameFolderMemoryTest, OnlyAFolderWithASettingsFolderIsRemembered) {
    makeDir("game/base/data");
    makeDir("plain");
    writeFile("file-named-data/Data");

    EXPECT_TRUE(rememberGameFolder(path("plain")));
    EXPECT_TRUE(rememberGameFolder(path("file-named-data")));
    EXPECT_FALSE(exists("state")) << "nothing is remembered, not even the folder made";
    EXPECT_EQ(rememberedGameFolder(), std::nullopt);

    ASSERT_TRUE(rememberGameFolder(path("game/base")));
    EXPECT_EQ(memory(), path("game/base")) << "the path alone, no line end";
    EXPECT_EQ(rememberedGameFolder(), path("game/base"));
    EXPECT_EQ(std::filesystem::status(path("state/quillfen")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // A start without a settings folder leaves the memory as it was.
    EXPECT_TRUE(rememberGameFolder(path("plain")));
    EXPECT_EQ(memory(), path("game/base"));
}

TEST_F(GameFolderMemoryTest, NamesWithAnyBytesComeBackAsTheyWere) {
    const std::string name = "game \n\r\"'\\\x92 folder";
    makeDir(name + "/DATA");
    ASSERT_TRUE(rememberGameFolder(path(name)));
    EXPECT_EQ(rememberedGameFolder(), path(name));
    // Only the memory itself is left in the state folder: no temporary beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(path("state/quillfen")))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(GameFolderMemoryTest, OnlyAWholePathIsOfferedAndItsDriveIsNotAsked) {
    makeDir("game/Data");
    ASSERT_TRUE(rememberGameFolder(path("game")));
    // The start finds out, on the drive's own thread, that it has gone.
    std::filesystem::remove_all(path("game"));
    EXPECT_EQ(rememberedGameFolder(), path("game"));
    writeFile("state/quillfen/game-folder", "relative/path");
    EXPECT_EQ(rememberedGameFolder(), std::nullopt);
}

TEST_F(GameFolderMemoryTest, AStateFolderThatCannotBeMadeIsReportedNotThrown) {
    makeDir("game/Data");
    writeFile("state"); // a file where the folder should be
    EXPECT_FALSE(rememberGameFolder(path("game")));
    EXPECT_EQ(rememberedGameFolder(), std::nullopt);
}
