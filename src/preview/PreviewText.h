#pragma once

#include "host/PageMemory.h"
#include "preview/LineStarts.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qf::preview {

// The offsets of the CRs and LFs among raw bytes (fewer than 4 GiB of them), which is most of
// the work of adding them to a text, found apart from it.
void findBreaks(std::string_view raw, std::vector<std::uint32_t>& breaks);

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

    // Makes room for a text of bytes, so that growing up to there never moves it. Raises
    // std::bad_alloc.
    void reserve(std::size_t bytes);
    // Adds raw bytes at the end, the next piece of a file. A CR that ends them waits for the
    // next piece, which tells whether it is a lone CR. Raises std::bad_alloc.
    void append(std::string_view raw);
    // The same, with the line breaks among raw already found by findBreaks (on another thread,
    // say): breaks holds those that lie in raw, counted from base bytes before it.
    void append(std::string_view raw, std::span<const std::uint32_t> breaks, std::size_t base);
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
    char* bytes() const { return static_cast<char*>(memory_.data()); }
    // Room for bytes in all, growing by half at least so that appending stays linear.
    void makeRoom(std::size_t bytes);
    // Widens, indexes and adds raw bytes after the text and the CR that waits, if any. At the
    // end of the file a CR that ends them is a lone line break too. breaks hands out the
    // offsets of raw's CRs and LFs in order, then raw's length.
    template <typename Breaks> void take(std::string_view raw, bool atEnd, Breaks breaks);

    host::PageMemory memory_;
    std::size_t size_ = 0;
    // A raw CR stands after the text, its line break undecided.
    bool crWaits_ = false;
    LineStarts lineStarts_;
    // The longest of the lines that have ended; the last line may still grow.
    std::size_t longestEnded_ = 0;
};

} // namespace qf::preview
