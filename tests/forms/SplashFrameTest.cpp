// The splash's first frame comes from the cache folder when one was kept: it must be the very
// pixels its elements draw, it must not outlive a change of what it was drawn from, and a screen
// reader must find the same splash either way.
#include "forms/SplashFrame.h"

#include "forms/About.h"
#include "forms/WindowSet.h"
#include "platform/pictures/KeptFrame.h"
#include "support/VariableSet.h"
#include "support/windowset/WindowSetFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <memory>
#include <optional>

using qf::forms::keptSplashFrame;

namespace {

class SplashFrameTest : public qf::test::WindowSetTest {
protected:
    void SetUp() override {
        WindowSetTest::SetUp();
        cache_.emplace("XDG_CACHE_HOME", path("cache").c_str());
    }
    void TearDown() override {
        WindowSetTest::TearDown();
        cache_.reset();
    }

    std::string keptFile() const { return path("cache/quillfen/splash-frame"); }

    // Starts as the program does and returns the splash's frame as its elements draw it; the
    // set is gone again afterwards.
    QImage startOnce() {
        startAsTheProgramDoes();
        const QImage drawn = Form3->grab().toImage();
        qf::forms::destroyWindowSet();
        return drawn;
    }

    // A splash that waits for its elements, as the program's start makes it.
    static std::unique_ptr<TForm3> laterSplash() {
        return std::make_unique<TForm3>(nullptr, TForm3::Elements::Later);
    }

private:
    std::optional<qf::test::VariableSet> cache_;
};

// The window, as a screen reader walks it: each element's role, name, place and state.
std::string accessibleTree(QAccessibleInterface* node, const std::string& indent = {}) {
    const QRect at = node->rect();
    std::string tree = indent + std::to_string(node->role()) + " \"" +
                       node->text(QAccessible::Name).toStdString() + "\" " +
                       std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
                       std::to_string(at.width()) + "x" + std::to_string(at.height()) +
                       (node->state().invisible ? " invisible" : "") + "\n";
    for (int i = 0; i < node->childCount(); ++i)
        tree += accessibleTree(node->child(i), indent + "  ");
    return tree;
}

TEST_F(SplashFrameTest, TheKeptFrameIsWhatTheElementsDraw) {
    ASSERT_FALSE(qf::forms::hasKeptSplashFrame());
    const QImage drawn = startOnce();
    ASSERT_TRUE(qf::forms::hasKeptSplashFrame()) << "kept after the first start";

    const auto splash = laterSplash();
    const qf::forms::SplashFrame frame = keptSplashFrame(*splash);
    ASSERT_FALSE(frame.kept.isNull());
    splash->showKeptFrame(frame.kept);
    splash->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash.get()));
    EXPECT_EQ(splash->Image1, nullptr) << "the frame is on screen before any element is made";
    // What the window system shows, read back from it (on X11, from the server).
    const auto shown = [&] {
        return splash->screen()
            ->grabWindow(splash->winId())
            .toImage()
            .convertToFormat(drawn.format());
    };
    QTRY_COMPARE(shown(), drawn);

    splash->addElements();
    ASSERT_NE(splash->Label4, nullptr);
    EXPECT_TRUE(splash->Label4->isVisible());
    EXPECT_EQ(splash->grab().toImage(), drawn) << "the elements draw over it what it showed";
    QTRY_COMPARE(shown(), drawn);
}

TEST_F(SplashFrameTest, AScreenReaderFindsTheSameSplash) {
    startIn();
    const std::string made = accessibleTree(QAccessible::queryAccessibleInterface(Form3));
    qf::forms::destroyWindowSet();
    startOnce();
    ASSERT_FALSE(keptSplashFrame(*laterSplash()).kept.isNull());

    startAsTheProgramDoes();
    EXPECT_EQ(accessibleTree(QAccessible::queryAccessibleInterface(Form3)), made);
    EXPECT_NE(made.find("\"T e d\""), std::string::npos) << made;
}

// What the environment says about scale and fonts changes the splash at the next start.
TEST_F(SplashFrameTest, AFrameKeptUnderAnotherEnvironmentIsNotShown) {
    startOnce();
    ASSERT_FALSE(keptSplashFrame(*laterSplash()).kept.isNull());
    for (const char* variable : {"QT_SCALE_FACTOR", "FONTCONFIG_FILE"}) {
        SCOPED_TRACE(variable);
        {
            const qf::test::VariableSet set(variable, "2");
            EXPECT_TRUE(keptSplashFrame(*laterSplash()).kept.isNull());
        }
        EXPECT_FALSE(keptSplashFrame(*laterSplash()).kept.isNull());
    }
}

// Something the frame was drawn from changed in a way its facts do not tell: the start draws
// the splash over it at once and keeps what it drew instead.
TEST_F(SplashFrameTest, AKeptFrameThatDiffersFromTheDrawnOneIsReplaced) {
    const QImage drawn = startOnce();
    const qf::forms::SplashFrame fitting = keptSplashFrame(*laterSplash());
    ASSERT_FALSE(fitting.kept.isNull());
    QImage wrong = fitting.kept;
    wrong.fill(Qt::green);
    ASSERT_TRUE(qf::platform::keepFrame(keptFile(), {fitting.facts, {}}, wrong));
    ASSERT_EQ(keptSplashFrame(*laterSplash()).kept, wrong);

    startAsTheProgramDoes();
    EXPECT_EQ(Form3->grab().toImage(), drawn);
    EXPECT_EQ(keptSplashFrame(*laterSplash()).kept, drawn);
}

} // namespace
