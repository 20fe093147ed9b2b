// Names made on Windows, whose bytes are Windows-1252 and not UTF-8: the browser shows them with
// the characters the preview gives the same bytes, and every command gets the bytes themselves.
#include "forms/Sdimain.h"
#include "forms/createdir.h"
#include "forms/renamer.h"
#include "host/Directory.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/TabbedNotebook.h"
#include "preview/view/PreviewEdit.h"
#include "support/FakeEditor.h"
#include "support/Modal.h"
#include "support/Wait.h"
#include "support/windowset/WindowSetFixture.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

using qf::test::answeringBoxes;
using Names = std::vector<std::string>;

namespace {

const std::string kFolder = "Gaia\x92s Maps";     // Gaia’s Maps
const std::string kScript = "Gaia\x92s Intro.cs"; // Gaia’s Intro.cs
const std::string kQuoted = "\x93Quoted\x94.cs";  // “Quoted”.cs
const QString kFolderShown = QString::fromUtf8("Gaia\xe2\x80\x99s Maps");
const QString kScriptShown = QString::fromUtf8("Gaia\xe2\x80\x99s Intro.cs");
const QString kQuotedShown = QString::fromUtf8("\xe2\x80\x9cQuoted\xe2\x80\x9d.cs");
const std::string kContent = "exec(\"" + kScript + "\"); // \x93loads\x94 it\r\n";

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

class WindowsNames : public qf::test::WindowSetTest {
protected:
    void SetUp() override {
        WindowSetTest::SetUp();
        writeFile(kFolder + "/" + kScript, kContent);
        writeFile(kFolder + "/" + kQuoted, "q");
        qf::test::writeRecordingProgram(path("durirudo"), path("record"));
        enterListing();
        openFolderByKeys();
    }
    void TearDown() override {
        WindowSetTest::TearDown();
        // The temporary directory's own clean-up cannot name what is not UTF-8.
        std::error_code ignored;
        std::filesystem::remove_all(path(kFolder), ignored);
    }

    // Into the folder as a user goes: open the start-up directory's node, walk down to it.
    static void openFolderByKeys() {
        SDIAppForm->TabbedNotebook1->setCurrentIndex(0);
        QTest::keyClick(tree(), Qt::Key_Plus);
        QTest::keyClick(tree(), Qt::Key_Down); // Data
        QTest::keyClick(tree(), Qt::Key_Down);
    }
    int treeRow(const std::string& dir) const {
        for (int index = 0; index < tree()->rowCount(); ++index)
            if (tree()->row(index).path == dir)
                return index;
        return -1;
    }
    static QString listShown(const std::string& name) {
        const auto& entries = list()->entries();
        const auto at = std::find(entries.begin(), entries.end(), name);
        if (at == entries.end())
            return {};
        return list()->model()->index(static_cast<int>(at - entries.begin()), 0).data().toString();
    }
    static void select(const std::string& name) {
        const auto& entries = list()->entries();
        const auto at = std::find(entries.begin(), entries.end(), name);
        ASSERT_NE(at, entries.end());
        clickEntry(static_cast<int>(at - entries.begin()));
    }
};

} // namespace

TEST_F(WindowsNames, TheBrowserShowsTheCharactersThePreviewGives) {
    // The tree walked into the folder by its bytes.
    EXPECT_EQ(tree()->directory(), path(kFolder));
    EXPECT_EQ(qf::host::currentDirectory(), path(kFolder));
    ASSERT_EQ(list()->directory(), path(kFolder));
    ASSERT_EQ(list()->entries(), (Names{kScript, kQuoted}));

    // The tree's row, as drawn and as a screen reader reads it.
    const int row = treeRow(path(kFolder));
    ASSERT_GE(row, 0);
    QAccessibleInterface* rowShown = accessible(tree())->child(row);
    EXPECT_EQ(rowShown->text(QAccessible::Name), kFolderShown);
    EXPECT_EQ(rowShown->text(QAccessible::Description),
              QString::fromStdString(root()) + "/" + kFolderShown);

    // The list's entries, and what a screen reader reads of them.
    EXPECT_EQ(listShown(kScript), kScriptShown);
    EXPECT_EQ(listShown(kQuoted), kQuotedShown);
    EXPECT_EQ(accessible(list())->child(0)->text(QAccessible::Name), kScriptShown);

    // The caption names the file clicked.
    select(kScript);
    EXPECT_EQ(SDIAppForm->windowTitle(), "Quillfen - " + QString::fromStdString(root()) + "/" +
                                             kFolderShown + "/" + kScriptShown);

    // The preview shows the same bytes in the text as the same characters.
    SDIAppForm->Preview1->trigger();
    qf::test::waitUntil([] { return !SDIAppForm->RichEdit1->isLoading(); });
    QAccessibleTextInterface* text = accessible(SDIAppForm->RichEdit1)->textInterface();
    ASSERT_NE(text, nullptr);
    const QString previewed = text->text(0, text->characterCount());
    EXPECT_TRUE(previewed.contains("\"" + kScriptShown + "\"")) << previewed.toStdString();
}

TEST_F(WindowsNames, CommandsGetTheExactBytes) {
    select(kScript);
    SDIAppForm->Preview1->trigger();
    qf::test::waitUntil([] { return !SDIAppForm->RichEdit1->isLoading(); });
    EXPECT_EQ(SDIAppForm->RichEdit1->text(0, SDIAppForm->RichEdit1->textLength()), kContent);

    answeringBoxes([] { SDIAppForm->Edit43->click(); });
    const auto record = qf::test::waitForRecord(path("record"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->arguments, Names{path(kFolder + "/" + kScript)});

    // Create Directory in the folder, by its bytes.
    SDIAppForm->CreateDirectory1->trigger();
    CreateDirect->Edit1->setText("Missions");
    EXPECT_TRUE(answeringBoxes([] {
                    QTest::mouseClick(CreateDirect->SpeedButton1, Qt::LeftButton);
                }).empty());
    EXPECT_TRUE(exists(kFolder + "/Missions"));

    // Rename takes the old name's bytes; the new name is what was typed, in UTF-8.
    select(kScript);
    SDIAppForm->Rename1->trigger();
    Form1->Edit2->setText(QString::fromUtf8("Gaia\xe2\x80\x99s Outro.cs"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_FALSE(exists(kFolder + "/" + kScript));
    EXPECT_EQ(readFile(kFolder + "/Gaia\xe2\x80\x99s Outro.cs"), kContent);

    // Delete names the file as shown and removes the file of those bytes.
    select(kQuoted);
    const auto boxes = answeringBoxes([] { SDIAppForm->Delete1->trigger(); }, QMessageBox::Yes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Are you sure that you want to delete this file?\r\r" +
                                 QString::fromStdString(root()) + "/" + kFolderShown + "/" +
                                 kQuotedShown);
    EXPECT_FALSE(exists(kFolder + "/" + kQuoted));
    EXPECT_EQ(list()->entries(), Names{"Gaia\xe2\x80\x99s Outro.cs"});
}
