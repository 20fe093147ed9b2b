#pragma once

#include "preview/PreviewFile.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qf::host {
class PageMemory;
}

namespace qf::preview {

class PreviewText;

// A file loading into a preview's text. The file is read on the thread of its drive, a piece at
// a time and each piece a drive call of its own, so that other work for the same drive (a
// listing) comes in between and a slow drive holds up only that thread. Each piece is read
// straight into the text's memory, where it goes once its line breaks have been widened; the
// drive's thread counts the bytes the widening will add, which tells where the next piece goes,
// and reads on while the thread that owns the text widens and indexes the pieces read, a few
// ahead at most.
class PreviewLoad {
public:
    // Opens path and reads its beginning, up to firstBytes, or the whole file when it holds no
    // more than wholeBytes: the part of a load its caller waits for, run on the drive's thread.
    // Raises std::runtime_error("Cannot open file <path>") and IoError as PreviewFile does.
    static PreviewLoad open(const std::string& path, std::size_t firstBytes,
                            std::size_t wholeBytes);

    PreviewLoad(PreviewLoad&& other) noexcept;
    PreviewLoad& operator=(PreviewLoad&&) = delete;
    // Gives the load up: a read not yet started never reads, one under way is not waited for
    // (the text's memory it writes into lives on until it ends), and the file is closed on its
    // drive's thread.
    ~PreviewLoad();

    // Puts the beginning into text, which must be empty, with room for the whole file; the rest
    // is read on meanwhile, from open on. wake is called on the drive's thread each time a piece
    // has been read or the reading has failed, and here when that happened before; it must not
    // block. Raises std::bad_alloc.
    void begin(PreviewText& text, std::function<void()> wake);
    // Adds what has been read to text until deadline or until nothing read is left; returns
    // true once the whole file is in it and the text finished. Raises what the reading raised.
    bool takeIn(PreviewText& text, std::chrono::steady_clock::time_point deadline);
    // Stops reading more for a while: a read queued does nothing, one under way ends as usual.
    void pause();
    // Reads on after pause.
    void resume();
    // Whether takeIn has something to take.
    bool pieceReady() const;
    // Whether the whole file is in the text.
    bool ended() const { return ended_; }

    // What the file held when it was opened (0 when it told no size), and how much of it is in
    // the text so far.
    std::size_t expectedSize() const { return expected_; }
    std::size_t bytesTaken() const { return taken_; }

private:
    struct Shared;
    // A piece read into the text's memory, right after what comes before it.
    struct Piece {
        std::size_t rawBytes = 0;
        // It holds a line break, and needs widening.
        bool breaks = true;
        bool last = false;
        // Widened on the drive's thread already: what it became, and where its lines start.
        bool widened = false;
        std::size_t widenedSize = 0;
        std::vector<std::uint32_t> starts;
    };
    // Reads up to bytes to at, ending before a CR whose line break the next byte decides.
    static std::size_t readWholeBreaks(PreviewFile& file, char* at, std::size_t bytes, bool& last);
    // Whether the next piece is widened on the drive's thread.
    static bool textThreadBehind(Shared& shared);
    // The drive call that reads a piece and, unless enough are waiting, starts the next.
    static void readOn(const std::shared_ptr<Shared>& shared);
    // Starts the reads again where they stopped, unless paused or done; the lock is held.
    static void restartReads(const std::shared_ptr<Shared>& shared);
    // What a read calls once it has ended.
    static std::function<void()> wakeOf(const std::shared_ptr<Shared>& shared);
    // Has the system supply the pages of the text's room the next pieces go to.
    void prepareAhead(PreviewText& text);
    PreviewLoad(std::shared_ptr<Shared> shared, std::size_t firstSize, bool whole,
                std::size_t expected);

    std::shared_ptr<Shared> shared_;
    // The text's memory, with the beginning read by open at its start, until begin hands it
    // to the text; and whether the beginning was the whole file.
    std::shared_ptr<host::PageMemory> room_;
    std::size_t firstSize_ = 0;
    bool whole_ = false;
    bool ended_ = false;
    std::size_t expected_ = 0;
    std::size_t taken_ = 0;
    // How far the text's room has been prepared.
    std::size_t prepared_ = 0;
};

} // namespace qf::preview
