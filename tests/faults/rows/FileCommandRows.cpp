// Commands that change the disk, where a failure or a taken name must not cost the user a file.
#include "faults/FaultTable.h"
#include "forms/Sdimain.h"
#include "forms/createdir.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>
#include <unistd.h>

namespace qf::test::faults {

namespace {

// A script of the game's size: 39,556 bytes of CR LF lines.
std::string accessoryScript() {
    constexpr std::size_t size = 39556;
    std::string text;
    for (int line = 100000; text.size() + 40 < size; ++line)
        text += "// accessory line " + std::to_string(line) + "\r\n";
    return text + std::string(size - text.size() - 2, '/') + "\r\n";
}

} // namespace

std::vector<FaultRow> fileCommandRows() {
    return {
        {
            .name = "RenameOntoAnExistingFile",
            .arrange = [](FaultTable& t) { t.writeFile("a.cs", "A"), t.writeFile("b.cs", "B"); },
            .masks = "*.cs",
            .act = [](FaultTable&) { select("a.cs"), renameTo("b.cs"); },
            .listed = {"a.cs", "b.cs"},
            .disk = {{"a.cs", OnDisk::File, "A"}, {"b.cs", OnDisk::File, "B"}},
        },
        {
            .name = "RenameOntoAnExistingDirectory",
            .arrange =
                [](FaultTable& t) { t.writeFile("a.cs", "A"), t.writeFile("sub/in.cs", "I"); },
            .masks = "*.cs",
            .act = [](FaultTable&) { select("a.cs"), renameTo("sub"); },
            .listed = {"a.cs"},
            .disk = {{"a.cs", OnDisk::File, "A"},
                     {"sub", OnDisk::Directory},
                     {"sub/in.cs", OnDisk::File, "I"}},
        },
        {
            .name = "DeleteOfASymbolicLink",
            .arrange =
                [](FaultTable& t) {
                    t.writeFile("target/t.cs", "keep");
                    ASSERT_EQ(::symlink("target/t.cs", t.path("link.cs").c_str()), 0);
                },
            .masks = "*.cs",
            .act = [](FaultTable&) { select("link.cs"), SDIAppForm->Delete1->trigger(); },
            .answer = QMessageBox::Yes,
            .boxes = {"Are you sure that you want to delete this file?\r\r{root}/link.cs"},
            .listed = {},
            .disk = {{"link.cs", OnDisk::Absent}, {"target/t.cs", OnDisk::File, "keep"}},
        },
        {
            .name = "NewOverAReadOnlyFile",
            .arrange =
                [](FaultTable& t) {
                    t.writeFile("locked.cs", "keep");
                    ASSERT_EQ(::chmod(t.path("locked.cs").c_str(), 0444), 0);
                },
            .masks = "*.cs",
            .act = [](FaultTable&) { SDIAppForm->FileNew1->trigger(); },
            .answer = QMessageBox::Yes,
            .typed = "locked.cs",
            .boxes = {"locked.cs already exists. Do you want to replace it?",
                      "File access denied."},
            .listed = {"locked.cs"},
            .disk = {{"locked.cs", OnDisk::File, "keep"}},
            .unprivileged = true,
        },
        {
            // The user picks a.cs in New's dialog, thinks better of it and types the full path
            // of b.cs: asked about b.cs, Yes, b.cs gets the header, and a.cs, still highlighted
            // in the dialog's list, keeps its text (it used to be the one overwritten).
            .name = "NewWithAFullPathTypedAfterPickingAnotherFile",
            .arrange = [](FaultTable& t) { t.writeFile("a.cs", "A"), t.writeFile("b.cs", "B"); },
            .masks = "*.cs",
            .act = [](FaultTable&) { SDIAppForm->FileNew1->trigger(); },
            .answer = QMessageBox::Yes,
            .typed = "b.cs",
            .pickedFirst = "a.cs",
            .boxes = {"b.cs already exists. Do you want to replace it?"},
            .listed = {"a.cs", "b.cs"},
            .disk = {{"a.cs", OnDisk::File, "A"},
                     {"b.cs", OnDisk::File,
                      "// This script was created with Quillfen!\r\n"
                      "// https://quillfen.example.org/\r\n"
                      "// ---------------------------------------------------------------------"
                      "\r\n"}},
        },
        {
            // New in the game's base folder on the name of a script that is there: asked, No,
            // then the dialog is cancelled. The script keeps every byte (it used to become the
            // 151-byte header without a word).
            .name = "NewOnAnExistingScriptAnsweredNo",
            .arrange = [](FaultTable& t) { t.writeFile("Accessory.cs", accessoryScript()); },
            .masks = "*.cs",
            .act = [](FaultTable&) { SDIAppForm->FileNew1->trigger(); },
            .answer = QMessageBox::No,
            .typed = "Accessory.cs",
            .boxes = {"Accessory.cs already exists. Do you want to replace it?"},
            .listed = {"Accessory.cs"},
            .disk = {{"Accessory.cs", OnDisk::File, accessoryScript()}},
        },
        {
            .name = "CreateDirectoryOverAnExistingFile",
            .arrange = [](FaultTable& t) { t.writeFile("taken", "keep"); },
            .act =
                [](FaultTable&) {
                    SDIAppForm->CreateDirectory1->trigger();
                    CreateDirect->Edit1->setText("taken");
                    QTest::mouseClick(CreateDirect->SpeedButton1, Qt::LeftButton);
                },
            .boxes = {"I/O error 183."},
            .disk = {{"taken", OnDisk::File, "keep"}},
        },
    };
}

} // namespace qf::test::faults
