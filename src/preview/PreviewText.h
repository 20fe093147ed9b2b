#pragma once

#include "host/PageMemory.h"
#include "preview/LineStarts.h"
#include "preview/WidenBreaks.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qf::preview {

// A file's text as the preview holds it: one character per byte, every line break (CR LF, a
// lone LF or a lone CR) turned into CR LF, and the start of every line. Big files are the
// point: the bytes live in one buffer, nothing per character is kept, and the text can be
// built a piece at a time while it is already being shown; what it holds never changes, it
// only grows at its end.
class PreviewText {
public:
    PreviewText() = default;
    PreviewText(PreviewText&&) noexcept;
    PreviewText& operator=(PreviewText&&) noexcept;
    ~PreviewText();

    // The text of raw file bytes.
    static PreviewText fromBytes(std::string_view raw);

    // Adds raw bytes at the end, the next piece of a file. A CR that ends them waits for the
    // next piece, which tells whether it is a lone CR. Raises std::bad_alloc.
    void append(std::string_view raw);
    // Memory for a text of up to rawBytes raw bytes and what their line breaks add, made apart
    // from any text, so that another thread can read bytes into it before a text takes it.
    // Raises std::bad_alloc.
    static std::shared_ptr<host::PageMemory> roomFor(std::size_t rawBytes);
    // Takes room made by roomFor as its memory, where it stays while the text grows into it;
    // the text must be empty. Another thread may go on filling it meanwhile (widenInPlace), so
    // the memory lives on while that thread holds it, after the text has let it go too.
    void useRoom(std::shared_ptr<host::PageMemory> room);
    // Adds rawBytes raw bytes that were written into that room, right after the text, for which
    // no CR waits: as append, without their copy, except that a CR that ends them is a lone
    // line break (the bytes after them do not begin with an LF). anyBreak: whether they hold a
    // CR or an LF; bytes without one only lengthen the last line.
    void appendWritten(std::size_t rawBytes, bool anyBreak);
    // The same for bytes another thread has widened in place already (widenInPlace, at their
    // end), with the line starts it found: size bytes of text right after this one.
    void appendWidened(std::size_t size, const std::vector<std::uint32_t>& starts);
    // Has the system supply the pages of the room between begin and end (counted from the
    // text's start) now, so that a write there later, on another thread, does not wait for them.
    void prepareRoom(std::size_t begin, std::size_t end);
    // No more raw bytes follow: a CR that waits is a lone line break.
    void finish();

    std::string_view text() const { return {bytes(), size_}; }
    std::size_t size() const { return size_; }

    // There is always at least one line; a text that ends in a line break ends in an empty line.
    std::size_t lineCount() const { return lineStarts_.size(); }
    std::size_t lineStart(std::size_t line) const { return lineStarts_[line]; }
    // Where the line's characters end: at the CR of its line break, or at the end of the text.
    std::size_t lineEnd(std::size_t line) const;
    std::string_view line(std::size_t line) const;
    // The line a position lies on; the LF of a line break belongs to the line it ends.
    std::size_t lineOf(std::size_t pos) const { return lineStarts_.lineOf(pos); }
    // The number of characters of the longest line.
    std::size_t longestLineLength() const;

    // Empties the text, handing its memory to release.
    void releaseInto(host::PageRelease& release);

private:
    char* bytes() const { return memory_ ? static_cast<char*>(memory_->data()) : nullptr; }
    // Room for bytes in all, growing by half at least so that appending stays linear.
    void makeRoom(std::size_t bytes);
    // Widens, indexes and adds the raw bytes after the text, the CR that waits first if one
    // does. At the end of the file a CR that ends them is a lone line break too.
    void take(std::string_view raw, bool atEnd);
    // The same for rawBytes raw bytes that stand there already.
    void takeWritten(std::size_t rawBytes, bool atEnd);
    // Adds what widenInPlace made of the bytes after the text.
    void takeWidened(Widened widened, const std::vector<std::uint32_t>& starts);

    std::shared_ptr<host::PageMemory> memory_;
    std::size_t size_ = 0;
    // A raw CR stands after the text, its line break undecided.
    bool crWaits_ = false;
    LineStarts lineStarts_;
    // The longest of the lines that have ended; the last line may still grow.
    std::size_t longestEnded_ = 0;
};

} // namespace qf::preview
