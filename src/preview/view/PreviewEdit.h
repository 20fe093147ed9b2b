#pragma once

#include "platform/window/EditControl.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace qf::preview {

// Read-only text view that shows a file's bytes one character per byte, with comment stretches
// coloured. It keeps the bytes and a line index and draws only the visible lines.
class PreviewEdit : public QAbstractScrollArea, public platform::EditControl {
    Q_OBJECT
public:
    // Where the coloured tail of a line (its characters without the line break) begins, or
    // npos when the line has none.
    using LineTailRule = std::function<std::size_t(std::string_view line)>;

    explicit PreviewEdit(QWidget* parent = nullptr);
    ~PreviewEdit() override;

    void clear();
    // Replaces the content with the file's text (line breaks as CR LF), all black, the caret at
    // the start. Only the file's beginning is read here, enough for the first screen, on the
    // thread of the file's drive while the window answers (platform::waitForDrive); the rest is
    // read there too, a piece at a time, and taken in by steps of the event loop, each well
    // inside a frame, and can be scrolled, selected and copied as it comes. Raises
    // std::runtime_error("Cannot open file <path>") and empties the pane when the file cannot
    // be opened or its beginning read; raises platform::WaitCancelled and leaves the pane as it
    // was, a load going on included, when the user gives up waiting for the drive. A later step
    // that fails (the file was cut short or rewritten meanwhile, a read error) empties the pane
    // and shows the error in the error box. Esc in the pane's window stops a load in progress.
    void loadFromFile(const std::string& path);
    // True while a load is still to bring in some of the file.
    bool isLoading() const;
    // Ends a load in progress, keeping what it has brought in; its read under way is given up.
    void stopLoading();
    // Shows the tail of every line that rule finds, up to its line feed, in colour; the rule
    // is asked only about the lines that are drawn or queried. The rule finds where a mark of
    // markLength characters first begins, so that a line that grows is asked about again only
    // from its old end.
    void colourLineTails(LineTailRule rule, std::size_t markLength, QColor colour);
    // Puts the anchor of the selection at anchor and the caret at caret (both clamped to the
    // text) and scrolls the caret into view; equal positions select nothing.
    void select(std::size_t anchor, std::size_t caret);

    std::size_t textLength() const;
    std::string_view text(std::size_t begin, std::size_t end) const;
    QColor colourAt(std::size_t pos) const;
    std::size_t caretPosition() const;
    // The selected stretch [first, second), in text order.
    std::pair<std::size_t, std::size_t> selectionRange() const;

    bool hasSelection() const override;
    void copySelection() override;
    void cutSelection() override;
    void pasteClipboard() override;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct State;
    std::unique_ptr<State> state_;

    void reset();
    // Drops the load in progress, if any, leaving the text as it is.
    void endLoad();
    // Takes in the lines a load has added, and shows them now or within a frame.
    void takeLoadedLines(std::size_t linesBefore);
    // Shows the lines added since they were last shown: their widths, the estimate of the lines
    // to come, and a repaint when any of them is in view.
    void showLoadedLines();
    void measureLines();
    // One step of the work left after a command: a piece of a load, memory of an old text.
    void step();
    void updateScrollBars();
    void ensureCaretVisible();
    void moveCaret(std::size_t pos, bool extend);
    std::size_t positionAt(QPoint point) const;
    std::size_t tailStart(std::size_t line) const;
};

} // namespace qf::preview
