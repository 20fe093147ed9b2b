// Names a shell or a careless conversion would mangle: each reaches the list, the preview, the
// editor, Rename and Delete byte for byte.
#include "faults/FaultTable.h"
#include "forms/Sdimain.h"
#include "preview/view/PreviewEdit.h"
#include "support/FakeEditor.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

namespace qf::test::faults {

namespace {

// One odd file name, plus the UTF-8 spelling a user would type when the name's own bytes are not
// UTF-8; rowsFor builds three rows from each.
struct OddName {
    // Appended to "NameWith" to prefix the row names, so "Spaces" gives
    // NameWithSpacesPreviewedAndEdited, NameWithSpacesRenamed and NameWithSpacesDeleted.
    const char* label;
    std::string name;
    // The name a user types from what the list shows, when that is other bytes: typed text is
    // UTF-8.
    std::string typed = {};
};

// The "//" at offset 6 starts a comment, which the preview row expects to see in blue.
const std::string kContent = "x = 1; // c\r\n";

std::vector<FaultRow> rowsFor(const OddName& odd) {
    const std::string name = odd.name;
    // When typed is set, the rename target takes those bytes instead of the name's own, so the
    // bytes-that-are-not-UTF-8 row expects "renamed " followed by the typed spelling.
    const std::string renamed = "renamed " + (odd.typed.empty() ? name : odd.typed);
    const std::string label = std::string("NameWith") + odd.label;
    // Every row shares this setup: the odd-named script with kContent and a program at durirudo
    // whose record file the editing row later reads back.
    const auto arrange = [name](FaultTable& t) {
        t.writeFile(name, kContent);
        writeRecordingProgram(t.path("durirudo"), t.path("record"));
    };
    return {
        {
            .name = label + "PreviewedAndEdited",
            .arrange = arrange,
            .masks = "*.cs",
            .act =
                [name](FaultTable&) {
                    preview(name);
                    QTest::mouseClick(SDIAppForm->Edit43, Qt::LeftButton);
                },
            .listed = {name},
            .disk = {{name, OnDisk::File, kContent}},
            .sees =
                [name](FaultTable& t) {
                    EXPECT_EQ(pane()->text(0, pane()->textLength()), kContent);
                    EXPECT_EQ(pane()->colourAt(kContent.find("//")), kBlue);
                    const auto record = waitForRecord(t.path("record"));
                    ASSERT_TRUE(record);
                    // Exactly one argument, the full path, so a name with spaces, quotes, a
                    // newline or a leading dash must reach the program unsplit.
                    EXPECT_EQ(record->arguments, Names{t.path(name)});
                },
        },
        {
            .name = label + "Renamed",
            .arrange = arrange,
            .masks = "*.cs",
            .act =
                [name, renamed](FaultTable&) {
                    select(name);
                    renameTo(renamed);
                },
            .listed = {renamed},
            .disk = {{name, OnDisk::Absent}, {renamed, OnDisk::File, kContent}},
        },
        {
            .name = label + "Deleted",
            .arrange = arrange,
            .masks = "*.cs",
            .act =
                [name](FaultTable&) {
                    select(name);
                    SDIAppForm->Delete1->trigger();
                },
            .answer = QMessageBox::Yes,
            .boxes = {"Are you sure that you want to delete this file?\r\r{root}/" + name},
            .listed = {},
            .disk = {{name, OnDisk::Absent}},
        },
    };
}

} // namespace

std::vector<FaultRow> oddNameRows() {
    // Only the last entry needs a typed spelling, because only its name holds bytes that are not
    // UTF-8.
    const std::vector<OddName> names = {
        {"Spaces", "my first mission.cs"},
        {"Quotes", "a \"quoted\" 'name'.cs"},
        {"ANewline", "two\nlines.cs"},
        {"ALeadingDash", "-rf.cs"},
        {"BytesThatAreNotUtf8", "\xe9t\xe9 \xff.cs", "\xc3\xa9t\xc3\xa9 \xc3\xbf.cs"},
    };
    std::vector<FaultRow> rows;
    // Each name yields three rows in a fixed order, so these five names give fifteen rows.
    for (const OddName& odd : names) {
        std::vector<FaultRow> more = rowsFor(odd);
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

} // namespace qf::test::faults
