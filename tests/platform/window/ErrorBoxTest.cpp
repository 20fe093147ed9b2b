/*
 * Checks how errors become the text of the application's stop box. errorBoxText decides whether a
 * period is added, and guarded catches what a handler throws and shows it in one Critical box with
 * an OK button. ioErrorFromErrno maps an errno value and the kind of operation onto the numbered
 * I/O errors whose texts the user sees.
 */
#include "platform/window/ErrorBox.h"

#include "host/IoError.h"
#include "platform/window/ApplicationTitle.h"
#include "support/Modal.h"
#include "support/QtPrinters.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

using namespace qf::platform;
using namespace qf::host;

TEST(ErrorBox, PeriodIsAddedAfterCharactersSortingAfterPeriod) {
    // The last character decides: '/' (0x2F) sorts just after '.' (0x2E), so "slash/" gains a
    // period, while ',' (0x2C), '-' (0x2D), ')', '!' and a space sort before it and are left
    // alone. A final '.' is not doubled, and an empty message stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Invalid filename", "Invalid filename."},
        {"I/O error 32", "I/O error 32."},
        {"Cannot open file /tmp/a.cs", "Cannot open file /tmp/a.cs."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"(a)", "(a)"},
        {"trailing ", "trailing "},
        {"slash/", "slash/."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(errorBoxText(message), shown) << message;
}

TEST(ErrorBox, GuardShowsTheEscapingErrorInTheApplicationsStopBox) {
    // Set first, because the box's title is expected to be the application's title.
    setApplicationTitle("Quillfen");
    // Thrown texts pass through errorBoxText: the runtime_error ends in a space, which sorts
    // before '.', so it gains no period, and the unmapped code 5 still shows its number.
    const std::vector<std::pair<std::function<void()>, QString>> cases = {
        {[] { throw IoError(3); }, "Invalid filename."},
        {[] { throw IoError(32); }, "I/O error 32."},
        {[] { throw IoError::unmapped(5); }, "I/O error 5."},
        {[] { throw std::runtime_error("Cannot open file "); }, "Cannot open file "},
    };
    for (const auto& [handler, text] : cases) {
        // Set only if guarded returns, which shows that the exception ends at the box and the
        // caller carries on.
        bool after = false;
        const auto boxes = qf::test::answeringBoxes([&] {
            guarded(handler);
            after = true;
        });
        ASSERT_EQ(boxes.size(), 1u) << text.toStdString();
        EXPECT_EQ(boxes[0].title, "Quillfen");
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
        EXPECT_TRUE(after) << "the program goes on after OK";
    }
}

TEST(IoErrorCodes, ErrnoMapsOntoTheCodesWhoseTextsTheUserSees) {
    // The same errno can read differently by operation: ENOENT is "File not found" when accessing
    // but "Invalid filename" when creating. Values with no text of their own show as "I/O error"
    // followed by a code number.
    const std::vector<std::tuple<int, IoOperation, std::string>> cases = {
        {ENOENT, IoOperation::Access, "File not found"},
        {ENOENT, IoOperation::Create, "Invalid filename"},
        {ENOTDIR, IoOperation::Access, "Invalid filename"},
        {EACCES, IoOperation::Access, "File access denied"},
        {EROFS, IoOperation::Create, "File access denied"},
        {EISDIR, IoOperation::Create, "File access denied"},
        {EMFILE, IoOperation::Access, "Too many open files"},
        {ENOSPC, IoOperation::Create, "Disk full"},
        {EEXIST, IoOperation::Create, "I/O error 183"},
        {EINVAL, IoOperation::Create, "I/O error 123"},
        {ENAMETOOLONG, IoOperation::Access, "I/O error 206"},
        {EBUSY, IoOperation::Access, "I/O error 32"},
        {ENOMEDIUM, IoOperation::Access, "I/O error 21"},
        {EIO, IoOperation::Access, "I/O error 5"},
        {ENETDOWN, IoOperation::Access, "I/O error 100"},
    };
    for (const auto& [err, op, text] : cases)
        EXPECT_STREQ(ioErrorFromErrno(err, "/tmp/x", op).what(), text.c_str()) << err;
    // A missing parent directory makes a missing file an invalid name.
    EXPECT_STREQ(ioErrorFromErrno(ENOENT, "/no/such/dir/file").what(), "Invalid filename");
    // Codes built directly, not from an errno value, carry their own texts as well.
    EXPECT_EQ(IoError(100).what(), std::string("Read beyond end of file"));
    EXPECT_EQ(IoError(106).what(), std::string("Invalid numeric input"));
}
