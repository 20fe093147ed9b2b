// The program's own start: the splash is on screen before anything of the start-up directory is
// read, and what the user finds afterwards is what the order of creation gives.
#include "forms/About.h"
#include "forms/FileMask.h"
#include "forms/Sdimain.h"
#include "forms/createdir.h"
#include "forms/renamer.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/FileListBox.h"
#include "support/Modal.h"
#include "support/windowset/WindowSetFixture.h"

#include <QLineEdit>
#include <QWindow>
#include <sys/stat.h>
#include <unistd.h>

using qf::test::answeringBoxes;

namespace {

using Names = std::vector<std::string>;

class StartupOrderTest : public qf::test::WindowSetTest {};

} // namespace

TEST_F(StartupOrderTest, TheSplashIsUpBeforeTheStartDirectoryIsRead) {
    writeFile("Data/QFOPT.dat", "*.vol\r\n");
    for (const char* name : {"a.cs", "b.vol", "c.txt", "d.dat"})
        writeFile(name);
    startAsTheProgramDoes([] {
        ASSERT_NE(Form3, nullptr);
        EXPECT_TRUE(Form3->isVisible());
        EXPECT_TRUE(Form3->windowHandle()->isExposed());
        EXPECT_EQ(SDIAppForm, nullptr);
        EXPECT_EQ(CreateDirect, nullptr);
        EXPECT_EQ(Form1, nullptr);
        EXPECT_EQ(Form2, nullptr);
    });
    // Every window is there before the loop takes the first click, and only the splash shows.
    ASSERT_NE(SDIAppForm, nullptr);
    ASSERT_NE(CreateDirect, nullptr);
    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(Form2, nullptr);
    EXPECT_TRUE(Form3->isVisible());
    for (QWidget* hidden : std::initializer_list<QWidget*>{SDIAppForm, CreateDirect, Form1, Form2})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(Form2->Edit1->text(), "*.vol"); // read from the start-up directory
    EXPECT_EQ(StartDirectory, root());
    EXPECT_TRUE(FirstActivation);
    EXPECT_EQ(tree()->directory(), root());
    EXPECT_EQ(list()->directory(), root());
    EXPECT_EQ(list()->mask(), "*.cs;*.txt;*.vol");
    EXPECT_EQ(list()->entries(), (Names{"a.cs", "b.vol", "c.txt"}));

    enterMainWindow();
    EXPECT_EQ(list()->directory(), root());
    EXPECT_EQ(list()->entries(), (Names{"b.vol"}));
    EXPECT_FALSE(FirstActivation);
}

// The masks stored differ from the design's, so the tick reads the directory again, and that
// read shows what changed while the splash was up, not what was read before.
TEST_F(StartupOrderTest, TheTicksReadShowsWhatChangedWhileTheSplashWasUp) {
    writeFile("Data/QFOPT.dat", "*.cs;*.vol\r\n");
    for (const char* name : {"a.cs", "gone.cs", "t.txt"})
        writeFile(name);
    startAsTheProgramDoes();
    ASSERT_EQ(list()->entries(), (Names{"a.cs", "gone.cs", "t.txt"}));

    writeFile("new.vol");
    ASSERT_EQ(::unlink(path("gone.cs").c_str()), 0);
    enterMainWindow();
    EXPECT_EQ(list()->mask(), "*.cs;*.vol");
    EXPECT_EQ(list()->entries(), (Names{"a.cs", "new.vol"}));
}

TEST_F(StartupOrderTest, AnUnreadableSettingsFileIsReportedWhileTheSplashIsUp) {
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    writeFile("Data/QFOPT.dat", "*.cs\r\n");
    ASSERT_EQ(::chmod(path("Data/QFOPT.dat").c_str(), 0200), 0);
    bool splashUp = false;
    const auto boxes = answeringBoxes(
        [&] { startAsTheProgramDoes([&] { splashUp = Form3->windowHandle()->isExposed(); }); });
    EXPECT_TRUE(splashUp);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File access denied.");
    ASSERT_NE(Form2, nullptr);
    EXPECT_EQ(Form2->Edit1->text(), "");
}
