/*
 * Exposes the preview pane to screen readers as read-only, multi-line, selectable text by mapping
 * Qt's accessible text interface onto the pane's offsets, selection, caret and colours. Each byte
 * is decoded on its own as Windows-1252 into one QChar, so accessible offsets and byte offsets are
 * the same numbers, clamped to the int range. Lines are found by searching the pane's text for
 * line feeds, while words, sentences and colour runs are looked for only within kReach of the
 * offset. installPreviewEditAccessibility registers the interface for the pane, and the two
 * announce functions send update events only while an accessibility client is active.
 */
#include "preview/view/PreviewEditAccessible.h"

#include "host/Windows1252.h"
#include "platform/window/AccessibleFactory.h"
#include "preview/view/PreviewEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>

namespace qf::preview {

namespace {

// Words and colour runs are looked for this far around an offset at most: a binary file can
// hold a "line" of many megabytes.
constexpr int kReach = 4096;

// Positions are byte offsets of the loaded text; each byte shows as one character, so they are
// the character offsets too. Offsets past INT_MAX (a text of more than 2 GiB) are not reachable.
class PreviewEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PreviewEditAccessible(PreviewEdit* pane)
        : QAccessibleWidget(pane, QAccessible::EditableText) {}

    // Only the text interface is added here; every other interface type is answered by the widget
    // base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // Only selection index 0 exists; when there is no selection both offsets stay 0.
        if (selectionIndex != 0 || !pane()->hasSelection())
            return;
        const auto [begin, end] = pane()->selectionRange();
        *startOffset = clamp(begin);
        *endOffset = clamp(end);
    }
    int selectionCount() const override { return pane()->hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        // Collapses the anchor onto the caret, so the selection goes but the caret does not move.
        if (selectionIndex == 0)
            pane()->select(pane()->caretPosition(), pane()->caretPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        // Negative offsets become 0 through offset(), and select clamps offsets past the end of
        // the text.
        if (selectionIndex == 0)
            pane()->select(offset(startOffset), offset(endOffset));
    }
    int cursorPosition() const override { return clamp(pane()->caretPosition()); }
    void setCursorPosition(int position) override {
        pane()->select(offset(position), offset(position));
    }
    QString text(int startOffset, int endOffset) const override {
        QString shown;
        // One QChar is appended per byte, so the result's length equals the byte count of the
        // stretch.
        const std::string_view bytes = pane()->text(offset(startOffset), offset(endOffset));
        shown.reserve(static_cast<qsizetype>(bytes.size()));
        for (const char c : bytes)
            shown.append(QChar(host::decodeWindows1252(static_cast<unsigned char>(c))));
        return shown;
    }
    int characterCount() const override { return clamp(pane()->textLength()); }
    // The pane draws its own glyphs; their places are not offered.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

    // The colour of the stretch around offset, the one thing the pane shows besides the text.
    QString attributes(int at, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = at;
        // An offset outside the text gives no attributes and an empty run at that offset.
        if (at < 0 || at >= characterCount())
            return {};
        const QColor colour = pane()->colourAt(offset(at));
        // The run starts as the single character at `at` and grows both ways while the colour
        // matches, bounded by nearbyLine; for at = 10000 in one long line it looks back no further
        // than 5904.
        int begin = at;
        int end = at + 1;
        const auto [lineBegin, lineEnd] = nearbyLine(at);
        while (begin > lineBegin && pane()->colourAt(offset(begin - 1)) == colour)
            --begin;
        while (end < lineEnd && pane()->colourAt(offset(end)) == colour)
            ++end;
        *startOffset = begin;
        *endOffset = end;
        return QStringLiteral("fg-color:%1,%2,%3;")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue());
    }

    // Lines and words are found around the offset, never by taking the whole text: a preview
    // can hold a file of gigabytes.
    QString textAtOffset(int at, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        *startOffset = *endOffset = -1;
        const int count = characterCount();
        // An empty text gives -1 offsets; at == count is accepted and moved onto the last
        // character below.
        if (at < 0 || at > count || count == 0)
            return {};
        at = std::min(at, count - 1);
        switch (boundary) {
        case QAccessible::CharBoundary:
            *startOffset = at;
            *endOffset = at + 1;
            break;
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary:
            wordAround(at, boundary, startOffset, endOffset);
            break;
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            // The line range includes the line feed that ends it.
            std::tie(*startOffset, *endOffset) = lineAround(at);
            break;
        case QAccessible::NoBoundary:
            *startOffset = 0;
            *endOffset = count;
            break;
        }
        return text(*startOffset, *endOffset);
    }
    QString textBeforeOffset(int at, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        int begin = 0;
        int end = 0;
        textAtOffset(at, boundary, &begin, &end);
        // A unit that starts at 0 has nothing before it; otherwise the unit holding the character
        // just before it is returned.
        if (begin <= 0) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return textAtOffset(begin - 1, boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int at, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        int begin = 0;
        int end = 0;
        textAtOffset(at, boundary, &begin, &end);
        // For a line [0, 5) in a longer text this asks about offset 5, the first character of the
        // next line.
        if (end < 0 || end >= characterCount()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return textAtOffset(end, boundary, startOffset, endOffset);
    }

private:
    PreviewEdit* pane() const { return static_cast<PreviewEdit*>(widget()); }

    static int clamp(std::size_t position) {
        // Offsets beyond INT_MAX all report as INT_MAX.
        return static_cast<int>(std::min<std::size_t>(position, INT_MAX));
    }
    static std::size_t offset(int position) {
        // Negative offsets are read as 0.
        return static_cast<std::size_t>(std::max(0, position));
    }

    // The line holding at, with the line break that ends it: [begin, end).
    std::pair<int, int> lineAround(int at) const {
        const std::string_view all = pane()->text(0, pane()->textLength());
        const std::size_t from = offset(at);
        // Searching back from from - 1 keeps a line feed at `at` in this line; in "ab\ncd" with at
        // = 2 the search finds none, so begin is 0, next is 2 and the range is [0, 3).
        const std::size_t previous = from == 0 ? std::string_view::npos : all.rfind('\n', from - 1);
        const std::size_t begin = previous == std::string_view::npos ? 0 : previous + 1;
        const std::size_t next = all.find('\n', from);
        const std::size_t end = next == std::string_view::npos ? all.size() : next + 1;
        return {clamp(begin), clamp(end)};
    }

    // The line holding at, cut to kReach on either side of it.
    std::pair<int, int> nearbyLine(int at) const {
        const auto [begin, end] = lineAround(at);
        // min(at, kReach) keeps the lower bound from going below 0, and min(INT_MAX - at, kReach)
        // keeps at + kReach from overflowing.
        return {std::max(begin, at - std::min(at, kReach)),
                std::min(end, at + std::min(INT_MAX - at, kReach))};
    }

    void wordAround(int at, QAccessible::TextBoundaryType boundary, int* startOffset,
                    int* endOffset) const {
        const auto [lineBegin, lineEnd] = nearbyLine(at);
        const QString line = text(lineBegin, lineEnd);
        QTextBoundaryFinder finder(boundary == QAccessible::WordBoundary
                                       ? QTextBoundaryFinder::Word
                                       : QTextBoundaryFinder::Sentence,
                                   line);
        // The finder works on the cut line, so positions are relative to lineBegin.
        finder.setPosition(at - lineBegin);
        const int within = at - lineBegin;
        // A position already on a boundary starts the unit there; otherwise the previous boundary
        // does, and -1 (none found) is turned into 0 below.
        const qsizetype begin = finder.isAtBoundary() ? within : finder.toPreviousBoundary();
        // toPreviousBoundary moved the finder, so it is put back before searching forward.
        finder.setPosition(within);
        // -1 from toNextBoundary means no boundary was found, and the unit then ends at the end of
        // the cut line.
        const qsizetype end = finder.toNextBoundary();
        *startOffset = lineBegin + static_cast<int>(std::max<qsizetype>(begin, 0));
        *endOffset = lineBegin + static_cast<int>(end < 0 ? line.size() : end);
    }
};

} // namespace

void installPreviewEditAccessibility() {
    // Registers PreviewEditAccessible as the interface created for PreviewEdit widgets.
    qf::platform::installAccessibleFactory<PreviewEdit, PreviewEditAccessible>();
}

void announceNewText(PreviewEdit* pane) {
    // With no accessibility client active no event is built.
    if (!QAccessible::isActive())
        return;
    // The whole text is new; the reader fetches what it wants of it through the interface
    // rather than being handed a copy of a possibly huge file.
    QAccessibleTextUpdateEvent update(pane, 0, QString(), QString());
    QAccessible::updateAccessibility(&update);
    // Readers also get the caret, and the selection if any, of the new text.
    announceCaret(pane);
}

void announceCaret(PreviewEdit* pane) {
    if (!QAccessible::isActive())
        return;
    const auto [begin, end] = pane->selectionRange();
    // Same clamping as the class's private clamp, repeated because that member is not reachable
    // here.
    const auto clamped = [](std::size_t position) {
        return static_cast<int>(std::min<std::size_t>(position, INT_MAX));
    };
    // A selection event is sent only for a non-empty selection; the caret event below is always
    // sent.
    if (begin != end) {
        QAccessibleTextSelectionEvent selection(pane, clamped(begin), clamped(end));
        selection.setCursorPosition(clamped(pane->caretPosition()));
        QAccessible::updateAccessibility(&selection);
    }
    QAccessibleTextCursorEvent caret(pane, clamped(pane->caretPosition()));
    QAccessible::updateAccessibility(&caret);
}

} // namespace qf::preview
