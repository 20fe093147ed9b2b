// The windows as a screen reader reads them: every control named, with its role; the
// browser's and the preview's contents reachable.
#include "forms/FileMask.h"
#include "forms/Sdimain.h"
#include "forms/createdir.h"
#include "forms/renamer.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/DriveComboBox.h"
#include "platform/controls/FileListBox.h"
#include "preview/view/PreviewEdit.h"
#include "support/windowset/WindowSetFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QToolButton>

namespace {

using qf::test::WindowSetTest;

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}
QString nameOf(QObject* object) {
    return accessible(object)->text(QAccessible::Name);
}

class ScreenReader : public WindowSetTest {};

TEST_F(ScreenReader, ControlsHaveNamesAndRoles) {
    writeFile("a.cs", "// one\r\n");
    enterListing();
    const struct {
        QWidget* control;
        QString name;
        QAccessible::Role role;
    } cases[] = {
        {SDIAppForm->ToolButton9, "New", QAccessible::Button},
        {SDIAppForm->ToolButton6, "Preview", QAccessible::Button},
        {SDIAppForm->Edit43, "Edit", QAccessible::Button},
        {SDIAppForm->ToolButton5, "Copy", QAccessible::Button},
        {SDIAppForm->ToolButton2, "Options", QAccessible::Button},
        {SDIAppForm->ToolButton3, "Context Help", QAccessible::CheckBox},
        // Qt names a combo box on Linux by its current entry, which readers take with the
        // role; elsewhere by its own name.
        {SDIAppForm->DriveComboBox1, SDIAppForm->DriveComboBox1->currentText(),
         QAccessible::ComboBox},
        {SDIAppForm->DirectoryOutline1, "Directories", QAccessible::Tree},
        {SDIAppForm->FileListBox1, "Files", QAccessible::List},
        {SDIAppForm->RichEdit1, "Preview", QAccessible::EditableText},
        {Form1->Edit2, "New File Name", QAccessible::EditableText},
        {Form2->Edit1, "File Masks", QAccessible::EditableText},
        {CreateDirect->Edit1, "Directory name", QAccessible::EditableText},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* iface = accessible(c.control);
        ASSERT_NE(iface, nullptr) << c.name.toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_EQ(iface->role(), c.role) << c.name.toStdString();
    }
    // The status-bar text of a control is its description.
    EXPECT_EQ(accessible(SDIAppForm->DirectoryOutline1)->text(QAccessible::Description),
              "To select a Directory : double click on it");
    EXPECT_EQ(accessible(SDIAppForm->RichEdit1)->text(QAccessible::Description),
              "This is the preview box");

    // No button or field of any window is left without a name.
    for (QWidget* window : std::initializer_list<QWidget*>{SDIAppForm, Form1, Form2, CreateDirect})
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control))
                continue;
            if (!control->isVisibleTo(window))
                continue; // the tab bar's and the menu bar's arrows, shown only when cramped
            EXPECT_FALSE(nameOf(control).isEmpty()) << control->metaObject()->className() << " in "
                                                    << window->windowTitle().toStdString();
        }
}

TEST_F(ScreenReader, BrowserAndPreviewContentsAreReachable) {
    writeFile("a.cs", "// one\r\nx\r\n");
    writeFile("b.cs", "y\r\n");
    makeDir("sub");
    enterListing();

    // The file list and the drive selector expose their entries, as Qt's own views do.
    QAccessibleInterface* files = accessible(SDIAppForm->FileListBox1);
    QStringList names;
    for (int i = 0; i < files->childCount(); ++i)
        names << files->child(i)->text(QAccessible::Name);
    EXPECT_EQ(names, (QStringList{"a.cs", "b.cs"}));
    EXPECT_EQ(accessible(SDIAppForm->DriveComboBox1)->text(QAccessible::Value),
              SDIAppForm->DriveComboBox1->currentText());

    // The tree's rows, the selected one being the start-up directory.
    QAccessibleInterface* rows = accessible(SDIAppForm->DirectoryOutline1);
    ASSERT_EQ(rows->childCount(), tree()->rowCount());
    QAccessibleInterface* current = rows->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->role(), QAccessible::TreeItem);
    EXPECT_EQ(current->text(QAccessible::Description), QString::fromStdString(root()));
    EXPECT_TRUE(current->state().selected);

    // A preview's text through the text interface.
    clickEntry(0);
    SDIAppForm->Preview1Click();
    QAccessibleTextInterface* text = accessible(SDIAppForm->RichEdit1)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), "// one\r\nx\r\n");
    EXPECT_EQ(text->cursorPosition(), 0);
}

} // namespace
