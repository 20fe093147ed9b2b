#include "preview/view/PreviewEdit.h"

#include "host/Windows1252.h"
#include "platform/controls/LightBase.h"
#include "platform/text/Fonts.h"
#include "platform/window/DriveWait.h"
#include "platform/window/ErrorBox.h"
#include "preview/PreviewLoad.h"
#include "preview/PreviewText.h"
#include "preview/view/PreviewColumns.h"
#include "preview/view/PreviewEditAccessible.h"
#include "preview/view/PreviewGlyphs.h"

#include <QApplication>
#include <QClipboard>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace qf::preview {

namespace {

QFont previewFont() {
    QFont font = platform::browserFont();
    font.setStyleHint(QFont::Serif);
    // Characters stand where the advance table puts them; kerning would move them.
    font.setKerning(false);
    return font;
}

// Up to this size the widths of all lines are measured when a file is loaded, so the sideways
// scroll range is exact; beyond it that would cost more than reading the file.
constexpr std::size_t kMeasureAllLimit = 1024 * 1024;
// The stretch of text whose mean advance stands for the unmeasured lines of a big file.
constexpr std::size_t kSampleLength = 64 * 1024;
// Past this many remembered lines the tail cache starts again: a scroll through a file of
// millions of lines must not keep an entry for each.
constexpr std::size_t kTailCacheLimit = 1 << 16;
constexpr std::size_t npos = std::string_view::npos;

// What a command reads of a file before it returns: more than a screen of lines, and little
// enough that the first screen is up in a millisecond or two whatever the file's size.
constexpr std::size_t kFirstRead = 64 * 1024;
// A file up to this size is read whole before the command returns: that takes little longer
// than its first screen, and its load then ends with the command instead of in later steps.
constexpr std::size_t kReadWhole = 256 * 1024;
// How long a step may keep the window busy taking in what a load has read: half a frame, so
// that page faults on a loaded machine still leave it inside one.
constexpr std::chrono::milliseconds kStepTime(8);
// The memory of an old text handed back in one piece.
constexpr std::size_t kReleasePiece = 4u << 20;
// While a load goes on, what it has added is shown at most once a frame: a screen shows no
// more, and painting after each piece would take the processor from the reading.
constexpr std::chrono::milliseconds kShowEvery(16);

// Where a load's reads, done on their drive's thread, say that a piece is ready: the pane's
// steps, for as long as the pane lives.
struct Waker {
    std::mutex lock;
    QTimer* steps = nullptr;

    void wake() {
        std::lock_guard held(lock);
        if (steps)
            QMetaObject::invokeMethod(
                steps, [steps = steps] { steps->start(); }, Qt::QueuedConnection);
    }
    void forget() {
        std::lock_guard held(lock);
        steps = nullptr;
    }
};

} // namespace

struct PreviewEdit::State {
    State() : glyphs(previewFont()), columns(glyphs) {}

    PreviewText text;
    // The reading of the file whose rest is still to come into text, while a load goes on.
    std::optional<PreviewLoad> loading;
    std::shared_ptr<Waker> waker = std::make_shared<Waker>();
    // Memory of texts shown before, on its way back to the system.
    host::PageRelease released;
    QTimer steps;
    // When a load's lines were last shown, how many there were then, and the next showing.
    std::chrono::steady_clock::time_point shown;
    std::size_t linesShown = 1;
    QTimer shows;
    PreviewGlyphs glyphs;
    PreviewColumns columns;
    LineTailRule rule;
    std::size_t markLength = 1;
    QColor tailColour;
    std::unordered_map<std::size_t, std::size_t> tailStarts;
    // The last line as the rule last found no tail in it, so that when a load makes it grow only
    // what has come since is asked about.
    std::size_t searchedLine = npos;
    std::size_t searchedLength = 0;
    std::size_t anchor = 0;
    std::size_t caret = 0;
    // The x that up and down keep while they pass shorter lines.
    std::optional<std::int64_t> goalX;
    // The widest line known, and for big files a guess at the widest of the rest.
    std::int64_t widestMeasured = 0;
    std::int64_t widestGuess = 0;
    // The lines whose widths are in widestMeasured, from the first on.
    std::size_t measuredLines = 0;
    // The mean advance of the text's first characters, which the guess is made from.
    std::optional<std::int64_t> meanAdvance;

    std::size_t caretLine() const { return text.lineOf(caret); }
    std::int64_t xOfPosition(std::size_t pos) {
        const std::size_t line = text.lineOf(pos);
        return columns.xOf(line, text.line(line), pos - text.lineStart(line));
    }
};

PreviewEdit::PreviewEdit(QWidget* parent)
    : QAbstractScrollArea(parent), state_(std::make_unique<State>()) {
    setFont(previewFont());
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    // Black and blue are drawn whatever the desktop's palette, so they stand on the light base.
    platform::applyLightBase(this);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    // Steps run whenever the loop has dealt with what came before, so a click or a key during a
    // load is answered within a step.
    state_->steps.setInterval(0);
    connect(&state_->steps, &QTimer::timeout, this, [this] { step(); });
    state_->waker->steps = &state_->steps;
    state_->shows.setSingleShot(true);
    connect(&state_->shows, &QTimer::timeout, this, [this] { showLoadedLines(); });
    updateScrollBars();
    installPreviewEditAccessibility();
}

PreviewEdit::~PreviewEdit() {
    state_->waker->forget();
}

void PreviewEdit::clear() {
    State& s = *state_;
    endLoad();
    s.text.releaseInto(s.released);
    s.steps.start();
    reset();
}

void PreviewEdit::loadFromFile(const std::string& path) {
    State& s = *state_;
    // The load shown reads no further meanwhile, so that the drive's thread comes to the new
    // file at once.
    if (s.loading)
        s.loading->pause();
    std::optional<PreviewLoad> load;
    try {
        load.emplace(platform::waitForDrive(
            path, [path] { return PreviewLoad::open(path, kFirstRead, kReadWhole); }));
    } catch (const std::exception&) {
        // As after any failed preview, the pane is left empty.
        clear();
        throw;
    } catch (...) {
        // A wait given up leaves the pane as it was, its load going on.
        if (s.loading)
            s.loading->resume();
        throw;
    }
    endLoad();
    s.text.releaseInto(s.released);
    load->begin(s.text, [waker = s.waker] { waker->wake(); });
    if (!load->ended()) {
        s.loading.emplace(std::move(*load));
        // Esc in this window stops the load; the filter goes with the load.
        QCoreApplication::instance()->installEventFilter(this);
    }
    s.steps.start();
    reset();
}

bool PreviewEdit::isLoading() const {
    return state_->loading.has_value();
}

void PreviewEdit::stopLoading() {
    State& s = *state_;
    if (!s.loading)
        return;
    const std::size_t linesBefore = s.text.lineCount();
    endLoad();
    // What came is kept; a CR that waited for the next byte is a line break.
    s.text.finish();
    takeLoadedLines(linesBefore);
}

void PreviewEdit::endLoad() {
    State& s = *state_;
    if (!s.loading)
        return;
    s.loading.reset();
    QCoreApplication::instance()->removeEventFilter(this);
}

// Esc pressed in the pane's window while it loads, and not taken by a wait for a drive (which
// sees it first) nor meant for a dialog or a menu, which are windows of their own.
bool PreviewEdit::eventFilter(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !state_->loading || !receiver->isWidgetType() ||
        platform::waitingForDrive())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier ||
        static_cast<QWidget*>(receiver)->window() != window() ||
        QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    stopLoading();
    return true;
}

void PreviewEdit::step() {
    platform::guarded([this] {
        State& s = *state_;
        const auto started = std::chrono::steady_clock::now();
        const auto timeLeft = [&](std::chrono::steady_clock::duration share) {
            return std::chrono::steady_clock::now() - started < share;
        };
        // An old text goes back in pieces, with half of the step at most.
        while (timeLeft(kStepTime / 2) && s.released.releaseSome(kReleasePiece)) {
        }
        if (s.loading && s.loading->pieceReady()) {
            const std::size_t linesBefore = s.text.lineCount();
            try {
                if (s.loading->takeIn(s.text, started + kStepTime))
                    endLoad();
            } catch (...) {
                // As after any failed preview, the pane is left empty.
                clear();
                throw;
            }
            takeLoadedLines(linesBefore);
        }
        // The steps go on while there is something to do now; a load's next piece wakes them.
        if ((!s.loading || !s.loading->pieceReady()) && s.released.empty())
            s.steps.stop();
    });
}

// A new content starts black, unselected and scrolled to its start.
void PreviewEdit::reset() {
    State& s = *state_;
    s.rule = {};
    s.tailStarts.clear();
    s.searchedLine = npos;
    s.columns.clear();
    s.anchor = s.caret = 0;
    s.goalX.reset();
    s.widestMeasured = s.widestGuess = 0;
    s.measuredLines = 0;
    s.meanAdvance.reset();
    s.shows.stop();
    s.shown = std::chrono::steady_clock::now();
    s.linesShown = s.text.lineCount();
    measureLines();
    updateScrollBars();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    announceNewText(this);
}

void PreviewEdit::takeLoadedLines(std::size_t linesBefore) {
    State& s = *state_;
    // The line that was the last one may have grown: a tail found on it stays, since the rule
    // finds the first place a tail begins; one not found is looked for in what came since.
    const std::size_t grown = linesBefore - 1;
    if (const auto known = s.tailStarts.find(grown);
        known != s.tailStarts.end() && known->second == npos)
        s.tailStarts.erase(known);
    const auto sinceShown = std::chrono::steady_clock::now() - s.shown;
    if (!s.loading || sinceShown >= kShowEvery)
        showLoadedLines();
    else if (!s.shows.isActive())
        s.shows.start(std::chrono::ceil<std::chrono::milliseconds>(kShowEvery - sinceShown));
}

void PreviewEdit::showLoadedLines() {
    State& s = *state_;
    s.shows.stop();
    s.shown = std::chrono::steady_clock::now();
    const std::size_t grown = std::exchange(s.linesShown, s.text.lineCount()) - 1;
    measureLines();
    updateScrollBars();
    const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
    const auto rows = static_cast<std::size_t>(viewport()->height() / s.glyphs.lineHeight());
    if (grown <= first + rows)
        viewport()->update();
}

// Up to a megabyte of text the widths of all lines are measured, so the sideways scroll range
// is exact; a line is measured once it has ended. Beyond, the range is the longest line times
// the mean advance of the first characters.
void PreviewEdit::measureLines() {
    State& s = *state_;
    if (s.text.size() <= kMeasureAllLimit) {
        const std::size_t ended = s.text.lineCount() - (s.loading ? 1 : 0);
        for (; s.measuredLines < ended; ++s.measuredLines) {
            const std::string_view line = s.text.line(s.measuredLines);
            s.widestMeasured =
                std::max(s.widestMeasured, s.columns.xOf(s.measuredLines, line, line.size()));
        }
        return;
    }
    if (!s.meanAdvance) {
        std::int64_t sampleWidth = 0;
        std::int64_t sampleLength = 0;
        for (const char c : s.text.text().substr(0, kSampleLength)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte != '\r' && byte != '\n') {
                sampleWidth += s.glyphs.advance(byte);
                ++sampleLength;
            }
        }
        s.meanAdvance = sampleLength > 0 ? sampleWidth / sampleLength : 0;
    }
    s.widestGuess = static_cast<std::int64_t>(s.text.longestLineLength()) * *s.meanAdvance;
}

void PreviewEdit::colourLineTails(LineTailRule rule, std::size_t markLength, QColor colour) {
    state_->rule = std::move(rule);
    state_->markLength = markLength;
    state_->tailColour = colour;
    state_->tailStarts.clear();
    state_->searchedLine = npos;
    viewport()->update();
}

void PreviewEdit::select(std::size_t anchor, std::size_t caret) {
    const std::size_t n = state_->text.size();
    state_->anchor = std::min(anchor, n);
    state_->caret = std::min(caret, n);
    state_->goalX.reset();
    ensureCaretVisible();
    viewport()->update();
    announceCaret(this);
}

std::size_t PreviewEdit::textLength() const {
    return state_->text.size();
}

std::string_view PreviewEdit::text(std::size_t begin, std::size_t end) const {
    const std::string_view all = state_->text.text();
    begin = std::min(begin, all.size());
    return all.substr(begin, std::min(end, all.size()) - std::min(begin, end));
}

std::size_t PreviewEdit::tailStart(std::size_t line) const {
    State& s = *state_;
    if (!s.rule)
        return npos;
    if (const auto known = s.tailStarts.find(line); known != s.tailStarts.end())
        return known->second;
    if (s.tailStarts.size() >= kTailCacheLimit)
        s.tailStarts.clear();
    const std::string_view text = s.text.line(line);
    // A mark may straddle what was searched and what came since.
    const std::size_t from = line == s.searchedLine
                                 ? s.searchedLength - std::min(s.searchedLength, s.markLength - 1)
                                 : 0;
    const std::size_t found = s.rule(text.substr(from));
    if (found == npos && line + 1 == s.text.lineCount()) {
        s.searchedLine = line;
        s.searchedLength = text.size();
    }
    return s.tailStarts[line] = found == npos ? npos : from + found;
}

QColor PreviewEdit::colourAt(std::size_t pos) const {
    const State& s = *state_;
    if (pos < s.text.size()) {
        const std::size_t line = s.text.lineOf(pos);
        const std::size_t tail = tailStart(line);
        // The tail runs up to the line feed, so the CR before it is coloured and the LF is not.
        if (tail != npos && pos >= s.text.lineStart(line) + tail && pos <= s.text.lineEnd(line))
            return s.tailColour;
    }
    return Qt::black;
}

std::size_t PreviewEdit::caretPosition() const {
    return state_->caret;
}

std::pair<std::size_t, std::size_t> PreviewEdit::selectionRange() const {
    return std::minmax(state_->anchor, state_->caret);
}

bool PreviewEdit::hasSelection() const {
    return state_->anchor != state_->caret;
}

void PreviewEdit::copySelection() {
    if (!hasSelection())
        return;
    const auto [begin, end] = selectionRange();
    QString copied;
    copied.reserve(static_cast<qsizetype>(end - begin));
    for (const char c : text(begin, end))
        copied.append(QChar(host::decodeWindows1252(static_cast<unsigned char>(c))));
    QGuiApplication::clipboard()->setText(copied);
}

// The pane is read-only: cutting and pasting leave its text as it is.
void PreviewEdit::cutSelection() {}
void PreviewEdit::pasteClipboard() {}

void PreviewEdit::updateScrollBars() {
    const State& s = *state_;
    const int lineHeight = s.glyphs.lineHeight();
    const int rows = std::max(1, viewport()->height() / lineHeight);
    auto lines = static_cast<qint64>(s.text.lineCount());
    // While a load goes on, the lines still to come are reckoned from those read so far, so the
    // range covers the whole file from the start.
    if (s.loading && s.loading->bytesTaken() > 0 &&
        s.loading->expectedSize() > s.loading->bytesTaken())
        lines += static_cast<qint64>(
            static_cast<double>(s.loading->expectedSize() - s.loading->bytesTaken()) *
            static_cast<double>(lines) / static_cast<double>(s.loading->bytesTaken()));
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(std::clamp<qint64>(lines - rows, 0, INT_MAX)));
    vertical->setPageStep(rows);
    vertical->setSingleStep(1);
    vertical->setEnabled(vertical->maximum() > 0);

    // One pixel more than the widest line leaves room for the caret after its last character.
    const std::int64_t widest = std::max(s.widestMeasured, s.widestGuess) / kSubpixels + 2;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(
        0, static_cast<int>(std::clamp<std::int64_t>(widest - viewport()->width(), 0, INT_MAX)));
    horizontal->setPageStep(std::max(1, viewport()->width()));
    horizontal->setSingleStep(16);
    horizontal->setEnabled(horizontal->maximum() > 0);
}

void PreviewEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PreviewEdit::scrollContentsBy(int, int) {
    viewport()->update();
}

void PreviewEdit::paintEvent(QPaintEvent*) {
    State& s = *state_;
    QPainter painter(viewport());
    const int lineHeight = s.glyphs.lineHeight();
    const std::int64_t left = std::int64_t{horizontalScrollBar()->value()} * kSubpixels;
    const std::int64_t right = left + std::int64_t{viewport()->width()} * kSubpixels;
    // Scrolled fully right, lines are measured to their ends so a guessed range can grow.
    const bool atRightEdge = horizontalScrollBar()->value() >= horizontalScrollBar()->maximum();
    const auto [selBegin, selEnd] = selectionRange();
    const QColor selectedText = palette().color(QPalette::HighlightedText);
    const std::int64_t widestBefore = s.widestMeasured;

    // One run per colour: black text, coloured tails and selected text.
    enum Run { PlainRun, TailRun, SelectedRun, Runs };
    QList<quint32> glyphs[Runs];
    QList<QPointF> positions[Runs];
    const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
    for (int row = 0; row * lineHeight < viewport()->height(); ++row) {
        const std::size_t line = first + static_cast<std::size_t>(row);
        if (line >= s.text.lineCount())
            break;
        const std::string_view text = s.text.line(line);
        const std::size_t start = s.text.lineStart(line);
        const std::size_t tail = tailStart(line);
        const int top = row * lineHeight;
        const qreal baseline = top + s.glyphs.ascent();
        PreviewColumns::Cell cell = s.columns.seek(line, text, left);
        std::optional<std::int64_t> highlightFrom;
        std::int64_t highlightTo = 0;
        for (; cell.column < text.size() && cell.x < right; ++cell.column) {
            const auto byte = static_cast<unsigned char>(text[cell.column]);
            const std::int64_t next = s.glyphs.next(cell.x, byte);
            const std::size_t pos = start + cell.column;
            const bool selected = pos >= selBegin && pos < selEnd;
            if (selected) {
                if (!highlightFrom)
                    highlightFrom = cell.x;
                highlightTo = next;
            }
            if (byte != '\t') {
                const Run kind = selected                              ? SelectedRun
                                 : tail != npos && cell.column >= tail ? TailRun
                                                                       : PlainRun;
                glyphs[kind].append(s.glyphs.glyph(byte));
                positions[kind].append(
                    QPointF(static_cast<qreal>(cell.x - left) / kSubpixels, baseline));
            }
            cell.x = next;
        }
        if (cell.column >= text.size())
            s.widestMeasured = std::max(s.widestMeasured, cell.x);
        else if (atRightEdge)
            s.widestMeasured = std::max(s.widestMeasured, s.columns.xOf(line, text, text.size()));
        if (highlightFrom) {
            const auto x0 = static_cast<qreal>(*highlightFrom - left) / kSubpixels;
            const auto x1 = static_cast<qreal>(highlightTo - left) / kSubpixels;
            painter.fillRect(QRectF(x0, top, x1 - x0, lineHeight), palette().highlight());
        }
        if (hasFocus() && s.caretLine() == line) {
            const auto x = static_cast<qreal>(s.xOfPosition(s.caret) - left) / kSubpixels;
            painter.fillRect(QRectF(x, top, 1, lineHeight), Qt::black);
        }
    }
    const QColor colours[Runs] = {Qt::black, s.tailColour, selectedText};
    for (int kind = 0; kind < Runs; ++kind) {
        if (glyphs[kind].isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(s.glyphs.rawFont());
        run.setGlyphIndexes(glyphs[kind]);
        run.setPositions(positions[kind]);
        painter.setPen(colours[kind]);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    if (s.widestMeasured > widestBefore && s.widestMeasured > s.widestGuess)
        QMetaObject::invokeMethod(
            this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
}

void PreviewEdit::ensureCaretVisible() {
    State& s = *state_;
    const auto line = static_cast<int>(s.caretLine());
    QScrollBar* vertical = verticalScrollBar();
    const int rows = std::max(1, viewport()->height() / s.glyphs.lineHeight());
    if (line < vertical->value())
        vertical->setValue(line);
    else if (line >= vertical->value() + rows)
        vertical->setValue(line - rows + 1);

    const std::int64_t x = s.xOfPosition(s.caret);
    if (x > s.widestMeasured && x > s.widestGuess) {
        s.widestMeasured = x;
        updateScrollBars();
    }
    const auto px = static_cast<int>(x / kSubpixels);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    if (px < horizontal->value())
        horizontal->setValue(std::max(0, px - width / 4));
    else if (px >= horizontal->value() + width - 1)
        horizontal->setValue(px - width + width / 4);
}

void PreviewEdit::moveCaret(std::size_t pos, bool extend) {
    state_->caret = std::min(pos, state_->text.size());
    if (!extend)
        state_->anchor = state_->caret;
    ensureCaretVisible();
    viewport()->update();
    announceCaret(this);
}

std::size_t PreviewEdit::positionAt(QPoint point) const {
    State& s = *state_;
    const qint64 row = point.y() < 0 ? -1 : point.y() / s.glyphs.lineHeight();
    const qint64 wanted = verticalScrollBar()->value() + row;
    const auto line = static_cast<std::size_t>(
        std::clamp<qint64>(wanted, 0, static_cast<qint64>(s.text.lineCount()) - 1));
    const std::int64_t x = (std::int64_t{horizontalScrollBar()->value()} + point.x()) * kSubpixels;
    return s.text.lineStart(line) + s.columns.nearest(line, s.text.line(line), x);
}

void PreviewEdit::keyPressEvent(QKeyEvent* event) {
    State& s = *state_;
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const std::size_t line = s.caretLine();
    const std::size_t lineStart = s.text.lineStart(line);
    const auto rows =
        static_cast<std::size_t>(std::max(1, viewport()->height() / s.glyphs.lineHeight()));
    // Up and down aim at the x the caret had when vertical movement began.
    const auto toLine = [&](std::size_t target) {
        if (!s.goalX)
            s.goalX = s.xOfPosition(s.caret);
        const std::int64_t goal = *s.goalX;
        moveCaret(s.text.lineStart(target) + s.columns.nearest(target, s.text.line(target), goal),
                  extend);
        s.goalX = goal;
    };
    const std::size_t lastLine = s.text.lineCount() - 1;
    if (event->matches(QKeySequence::SelectAll)) {
        s.anchor = 0;
        moveCaret(s.text.size(), true);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        s.goalX.reset();
        // A line break is one step: the caret never stands between its CR and LF.
        if (s.caret == lineStart && line > 0)
            moveCaret(s.text.lineEnd(line - 1), extend);
        else if (s.caret > 0)
            moveCaret(s.caret - 1, extend);
        break;
    case Qt::Key_Right:
        s.goalX.reset();
        if (s.caret == s.text.lineEnd(line) && line < lastLine)
            moveCaret(s.text.lineStart(line + 1), extend);
        else
            moveCaret(s.caret + 1, extend);
        break;
    case Qt::Key_Up:
        toLine(line > 0 ? line - 1 : 0);
        break;
    case Qt::Key_Down:
        toLine(std::min(line + 1, lastLine));
        break;
    case Qt::Key_PageUp:
        toLine(line > rows ? line - rows : 0);
        break;
    case Qt::Key_PageDown:
        toLine(std::min(line + rows, lastLine));
        break;
    case Qt::Key_Home:
        s.goalX.reset();
        moveCaret(control ? 0 : lineStart, extend);
        break;
    case Qt::Key_End:
        s.goalX.reset();
        moveCaret(control ? s.text.size() : s.text.lineEnd(line), extend);
        break;
    default:
        // Everything else, the clipboard keys included, belongs to the window's shortcuts.
        event->ignore();
    }
}

void PreviewEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    state_->goalX.reset();
    moveCaret(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void PreviewEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    moveCaret(positionAt(event->position().toPoint()), true);
}

void PreviewEdit::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void PreviewEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace qf::preview
