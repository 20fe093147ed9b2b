// Every text stays readable (WCAG AA, 4.5:1) under the desktop's light palette and under a
// dark one, whether the dark palette is in force before the windows are built or arrives
// later: the design's fixed inks stand on their light base, the rest follows the desktop.
#include "forms/About.h"
#include "forms/FileMask.h"
#include "forms/Sdimain.h"
#include "forms/createdir.h"
#include "forms/renamer.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/DriveComboBox.h"
#include "platform/controls/FileListBox.h"
#include "preview/view/PreviewEdit.h"
#include "support/Contrast.h"
#include "support/windowset/WindowSetFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

using qf::test::contrastRatio;
using qf::test::inkContrast;

constexpr double kAA = 4.5;
const QColor kNavy(0, 0, 128);

enum class Desktop { Light, DarkBeforeStart, DarkAfterStart };

class DesktopPalette : public qf::test::WindowSetTest,
                       public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override {
        WindowSetTest::SetUp();
        saved_ = QApplication::palette();
    }
    void TearDown() override {
        WindowSetTest::TearDown();
        QApplication::setPalette(saved_);
    }

    // The main window up in a folder with two scripts and a subfolder, under the palette of
    // the case.
    void start() {
        writeFile("alpha.cs", "// the header comment\r\nplain text line\r\n");
        writeFile("beta.cs", "x\r\n");
        makeDir("Data");
        makeDir("sub");
        if (GetParam() == Desktop::DarkBeforeStart)
            QApplication::setPalette(qf::test::darkDesktopPalette());
        startIn();
        enterMainWindow();
        if (GetParam() == Desktop::DarkAfterStart)
            QApplication::setPalette(qf::test::darkDesktopPalette());
    }

    static QImage shot(QWidget* widget) { return widget->grab().toImage(); }

    // The selected stretch of a band: white (highlighted) text on the highlight.
    static void expectSelectionReadable(QWidget* control, const QImage& image, const QRect& band,
                                        const char* what) {
        const QPalette& colours = control->palette();
        const QRect box = qf::test::boxOf(image, band, colours.color(QPalette::Highlight));
        ASSERT_FALSE(box.isEmpty()) << what << ": no selection drawn";
        EXPECT_GE(inkContrast(image, box, colours.color(QPalette::HighlightedText)), kAA) << what;
    }

private:
    QPalette saved_;
};

TEST_P(DesktopPalette, TreeRowsKeepTheirNavyOnTheLightBase) {
    start();
    auto* tree = SDIAppForm->DirectoryOutline1;
    // The tree brings the current row's name into view, which may scroll shallow rows' names
    // off the left edge; every row's ink is wanted here.
    tree->horizontalScrollBar()->setValue(0);
    const QImage image = shot(tree->viewport());
    const int rowHeight = qf::platform::DirectoryOutline::rowHeight;
    const auto rows = tree->rows();
    const int first = tree->verticalScrollBar()->value();
    bool selectedSeen = false;
    for (int band = 0; band * rowHeight + rowHeight <= image.height() &&
                       first + band < static_cast<int>(rows.size());
         ++band) {
        const QRect area(0, band * rowHeight, image.width(), rowHeight);
        if (rows[static_cast<std::size_t>(first + band)].selected) {
            selectedSeen = true;
            expectSelectionReadable(tree, image, area, "selected tree row");
        } else {
            EXPECT_GE(inkContrast(image, area, kNavy), kAA) << "tree row " << first + band;
        }
    }
    EXPECT_TRUE(selectedSeen);
}

TEST_P(DesktopPalette, FileListAndDriveSelectorKeepTheirNavyOnTheLightBase) {
    start();
    clickEntry(0);
    auto* list = SDIAppForm->FileListBox1;
    const QImage image = shot(list->viewport());
    const QRect selected = list->visualRect(list->model()->index(0, 0));
    const QRect plain = list->visualRect(list->model()->index(1, 0));
    expectSelectionReadable(list, image, selected, "selected file");
    EXPECT_GE(inkContrast(image, plain, kNavy), kAA);

    auto* drives = SDIAppForm->DriveComboBox1;
    EXPECT_GE(inkContrast(shot(drives), drives->rect(), kNavy), kAA);
    // The drop-down list: its entries carry the navy ink of their own.
    const QPalette popup = drives->view()->palette();
    EXPECT_GE(contrastRatio(kNavy, popup.color(QPalette::Base)), kAA);
    EXPECT_GE(
        contrastRatio(popup.color(QPalette::HighlightedText), popup.color(QPalette::Highlight)),
        kAA);
}

TEST_P(DesktopPalette, PreviewKeepsBlackAndBlueOnWhite) {
    start();
    clickEntry(0);
    SDIAppForm->Preview1Click();
    auto* pane = SDIAppForm->RichEdit1;
    const QImage image = shot(pane->viewport());
    EXPECT_GE(inkContrast(image, image.rect(), QColor(0, 0, 255)), kAA) << "comment";
    EXPECT_GE(inkContrast(image, image.rect(), Qt::black), kAA) << "plain text";

    pane->select(0, pane->textLength());
    const QImage selected = shot(pane->viewport());
    expectSelectionReadable(pane, selected, selected.rect(), "selected preview text");
}

TEST_P(DesktopPalette, SplashCreditsStandOutFromWhatLiesBehindThem) {
    start();
    SDIAppForm->About1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    const QImage image = shot(Form3);
    for (QLabel* label : {Form3->Label1, Form3->Label2, Form3->Label3, Form3->Label4})
        EXPECT_GE(
            inkContrast(image, label->geometry(), label->palette().color(label->foregroundRole())),
            kAA)
            << label->text().toStdString();
}

// What carries no fixed ink follows the desktop: each widget's palette pairs its text colours
// with grounds they stand out from, in the main window and the dialogs alike. (Their selection
// colours are the desktop's own choice; the fixed-ink controls' are checked above.)
TEST_P(DesktopPalette, EveryWidgetPairsItsTextWithAReadableGround) {
    start();
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    };
    for (QWidget* window :
         std::initializer_list<QWidget*>{SDIAppForm, Form1, Form2, CreateDirect}) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            // A disabled control's text has no contrast to keep (WCAG exempts inactive parts).
            if (!widget->isEnabled())
                continue;
            for (const auto& [text, ground] : pairs)
                EXPECT_GE(
                    contrastRatio(widget->palette().color(text), widget->palette().color(ground)),
                    kAA)
                    << widget->metaObject()->className() << " in "
                    << widget->parentWidget()->metaObject()->className() << " "
                    << widget->objectName().toStdString() << " in "
                    << window->windowTitle().toStdString() << ", roles " << text << "/" << ground;
        }
    }
}

std::string desktopName(const ::testing::TestParamInfo<Desktop>& desktop) {
    switch (desktop.param) {
    case Desktop::Light:
        return "Light";
    case Desktop::DarkBeforeStart:
        return "DarkBeforeStart";
    case Desktop::DarkAfterStart:
        break;
    }
    return "DarkAfterStart";
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopPalette,
                         ::testing::Values(Desktop::Light, Desktop::DarkBeforeStart,
                                           Desktop::DarkAfterStart),
                         desktopName);

} // namespace
