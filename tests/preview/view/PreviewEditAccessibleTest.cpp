// The preview pane as a screen reader reads it: a read-only text with caret, selection, lines,
// words and the colour of each stretch.
#include "preview/CommentScan.h"
#include "preview/view/PreviewEdit.h"
#include "support/AccessibleEvents.h"
#include "support/TempDir.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using qf::preview::PreviewEdit;

namespace {

// Each test gets a fresh pane together with its accessible interface and text interface, while
// events_ records the accessibility events sent for it.
class PreviewEditAccessibleTest : public qf::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        edit_.setAccessibleName("Preview");
        edit_.resize(336, 345);
        iface_ = QAccessible::queryAccessibleInterface(&edit_);
        // Both asserts stop the test here, because the tests below use iface_ and text_ without
        // checking them.
        ASSERT_NE(iface_, nullptr);
        text_ = iface_->textInterface();
        ASSERT_NE(text_, nullptr);
    }

    // Clears the pane, loads the bytes through a file, colours comment tails blue and puts the
    // caret at 0 with nothing selected, so each test starts from the same state.
    void preview(const std::string& bytes) {
        writeFile("f.cs", bytes);
        edit_.clear();
        edit_.loadFromFile(path("f.cs"));
        edit_.colourLineTails(qf::preview::commentStart, qf::preview::kCommentMarkLength,
                              QColor(0, 0, 255));
        edit_.select(0, 0);
    }

    // The text at a boundary with its half-open range [start, end); the defaulted == and PrintTo
    // let EXPECT_EQ compare pieces and print a mismatch readably.
    struct Piece {
        QString text;
        int start;
        int end;
        bool operator==(const Piece&) const = default;
    };
    friend void PrintTo(const Piece& p, std::ostream* os) {
        *os << '"' << p.text.toStdString() << "\" [" << p.start << ", " << p.end << ")";
    }
    Piece at(int offset, QAccessible::TextBoundaryType boundary) const {
        Piece p;
        // textAtOffset reports the range through its two out-pointers, so they are filled straight
        // into the piece.
        p.text = text_->textAtOffset(offset, boundary, &p.start, &p.end);
        return p;
    }

    qf::test::AccessibleEvents events_;
    PreviewEdit edit_;
    QAccessibleInterface* iface_ = nullptr;
    QAccessibleTextInterface* text_ = nullptr;
};

} // namespace

TEST_F(PreviewEditAccessibleTest, ExposesTheShownTextReadOnly) {
    // The 21 bytes become 23 characters because the lone LF after "// note" is widened to CR LF,
    // giving "// note\r\n" at 0–9, "x = 1;\r\n" at 9–17 and "last €" at 17–23.
    preview("// note\nx = 1;\r\nlast \x80");
    EXPECT_EQ(iface_->role(), QAccessible::EditableText);
    EXPECT_EQ(iface_->text(QAccessible::Name), "Preview");
    EXPECT_TRUE(iface_->state().readOnly);
    EXPECT_TRUE(iface_->state().multiLine);
    // One character per byte, the line breaks widened, the bytes read as Windows-1252.
    EXPECT_EQ(text_->characterCount(), 23);
    EXPECT_EQ(text_->text(0, 23), QString::fromUtf8("// note\r\nx = 1;\r\nlast \u20ac"));
    EXPECT_EQ(text_->cursorPosition(), 0);
    EXPECT_EQ(text_->selectionCount(), 0);
}

TEST_F(PreviewEditAccessibleTest, TextAroundAnOffset) {
    // The lines take offsets 0–9, 9–17 and 17–21, and each line's piece includes its CR LF.
    preview("// note\r\nx = 1;\r\nlast");
    const struct {
        int offset;
        QAccessible::TextBoundaryType boundary;
        Piece expected;
    } cases[] = {
        {9, QAccessible::CharBoundary, {"x", 9, 10}},
        {3, QAccessible::WordBoundary, {"note", 3, 7}},
        {10, QAccessible::LineBoundary, {"x = 1;\r\n", 9, 17}},
        {0, QAccessible::LineBoundary, {"// note\r\n", 0, 9}},
        {19, QAccessible::LineBoundary, {"last", 17, 21}},
        {21, QAccessible::LineBoundary, {"last", 17, 21}},
        {5, QAccessible::NoBoundary, {"// note\r\nx = 1;\r\nlast", 0, 21}},
    };
    // The offset and boundary are printed on failure so the failing row can be found.
    for (const auto& c : cases)
        EXPECT_EQ(at(c.offset, c.boundary), c.expected) << c.offset << " " << c.boundary;

    Piece before;
    before.text =
        text_->textBeforeOffset(10, QAccessible::LineBoundary, &before.start, &before.end);
    EXPECT_EQ(before, (Piece{"// note\r\n", 0, 9}));
    Piece after;
    after.text = text_->textAfterOffset(10, QAccessible::LineBoundary, &after.start, &after.end);
    EXPECT_EQ(after, (Piece{"last", 17, 21}));
    after.text = text_->textAfterOffset(19, QAccessible::LineBoundary, &after.start, &after.end);
    // Past the last line there is no line, which reads as empty text with -1 for both ends.
    EXPECT_EQ(after, (Piece{"", -1, -1}));
}

TEST_F(PreviewEditAccessibleTest, CommentsReadAsBlueStretches) {
    preview("// note\r\nx = 1; // one\r\n");
    int start = 0;
    int end = 0;
    EXPECT_EQ(text_->attributes(4, &start, &end), "fg-color:0,0,255;");
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 8); // up to the CR; the line feed is black
    // Stretches end with their line: the black one runs from the line's start to its comment.
    EXPECT_EQ(text_->attributes(10, &start, &end), "fg-color:0,0,0;");
    EXPECT_EQ(start, 9);
    // "x = 1; " is seven characters, 9 to 15, so the blue "// one" starts at 16.
    EXPECT_EQ(end, 16);
}

TEST_F(PreviewEditAccessibleTest, CaretSelectionAndNewPreviewsAreAnnounced) {
    preview("abc def\r\nghi");
    EXPECT_TRUE(events_.saw(QAccessible::TextUpdated, &edit_));
    // take() empties the record, so each later check sees only events from the steps after it.
    events_.take();

    // Selection 0 is set to "def", offsets 4 to 7, and the caret lands on its end at 7.
    text_->setSelection(0, 4, 7);
    EXPECT_EQ(edit_.selectionRange(), std::make_pair(std::size_t{4}, std::size_t{7}));
    int start = 0;
    int end = 0;
    text_->selection(0, &start, &end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 7);
    EXPECT_EQ(text_->cursorPosition(), 7);
    EXPECT_TRUE(events_.saw(QAccessible::TextSelectionChanged, &edit_));
    events_.take();

    // From the end of the first line one step right crosses the whole line break.
    QTest::keyClick(&edit_, Qt::Key_Right);
    const auto seen = events_.take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().type, QAccessible::TextCaretMoved);
    // Offset 7 holds the CR and 8 the LF, so one step from 7 arrives at 9.
    EXPECT_EQ(seen.back().cursor, 9);

    // Moving the caret through the interface also clears the selection.
    text_->setCursorPosition(2);
    EXPECT_EQ(edit_.caretPosition(), 2u);
    EXPECT_FALSE(edit_.hasSelection());

    // A new preview replaces the text and is announced again as an update.
    preview("other\r\n");
    EXPECT_TRUE(events_.saw(QAccessible::TextUpdated, &edit_));
    EXPECT_EQ(text_->text(0, text_->characterCount()), "other\r\n");
}
