/*
 * Runs every fault row as one parameterised test named after the row. Each row arranges files in a
 * fresh directory that holds Data, then the program is driven through runAnswering. The boxes
 * shown, the listed entries, the disk and the row's own checks are then compared in that order.
 */
#include "faults/FaultTable.h"

#include "platform/controls/FileListBox.h"
#include "platform/text/DisplayText.h"

namespace qf::test::faults {

namespace {

std::vector<FaultRow> allRows() {
    std::vector<FaultRow> rows;
    for (auto group : {fileCommandRows, settingsRows, previewRows, browsingRows, oddNameRows}) {
        std::vector<FaultRow> more = group();
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

TEST_P(FaultTable, UserSeesAndDiskHolds) {
    const FaultRow& row = GetParam();
    makeDir("Data");
    row.arrange(*this);
    // If arrange fails fatally or skips the row, the test ends before the program starts.
    ASSERT_FALSE(HasFatalFailure());
    if (IsSkipped())
        return;
    if (row.unprivileged && !permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    const std::vector<std::string> boxes = runAnswering(row);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> expected;
    // Each expected text gets {root} replaced and passes through toDisplay, so it compares with
    // the box as shown.
    for (const auto& text : row.boxes)
        expected.push_back(qf::platform::toDisplay(withRoot(text)).toStdString());
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(list()->entries(), row.listed);
    checkDisk(row.disk);
    if (row.sees)
        row.sees(*this);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTable, ::testing::ValuesIn(allRows()),
                         [](const auto& row) { return row.param.name; });

} // namespace

} // namespace qf::test::faults
