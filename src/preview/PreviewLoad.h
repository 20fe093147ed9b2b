#pragma once

#include "preview/PreviewFile.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qf::preview {

class PreviewText;

// A file loading into a preview's text. The file is read on the thread of its drive, a piece at
// a time and each piece a drive call of its own, so that other work for the same drive (a
// listing) comes in between and a slow drive holds up only that thread; the thread that owns the
// text takes the pieces in, a slice at a time, between its other work. The drive's thread also
// finds each piece's line breaks, the most of the work of taking it in, and reads a few pieces
// ahead, each read starting the next, so that it never waits for the text's thread.
class PreviewLoad {
public:
    // Opens path and reads its beginning, up to firstBytes: the part of a load its caller waits
    // for, run on the drive's thread. Raises std::runtime_error("Cannot open file <path>") and
    // IoError as PreviewFile does.
    static PreviewLoad open(const std::string& path, std::size_t firstBytes);

    PreviewLoad(PreviewLoad&& other) noexcept;
    PreviewLoad& operator=(PreviewLoad&&) = delete;
    // Gives the load up: a read not yet started never reads, one under way is not waited for,
    // and the file is closed on its drive's thread.
    ~PreviewLoad();

    // Puts the beginning into text, which must be empty, with room for the whole file, and
    // starts reading the rest unless that was all. wake is called on the drive's thread each
    // time a piece has been read or the reading has failed; it must not block.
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
    bool ended() const { return current_.bytes.last && currentTaken_ == current_.bytes.size; }

    // What the file held when it was opened (0 when it told no size), and how much of it is in
    // the text so far.
    std::size_t expectedSize() const { return expected_; }
    std::size_t bytesTaken() const { return taken_; }

private:
    struct Shared;
    // A piece read, with the offsets of its CRs and LFs.
    struct Piece {
        FilePiece bytes;
        std::vector<std::uint32_t> breaks;
    };
    // Memory for the next piece: one taken in, or one a load before left.
    static Piece spare(Shared& shared);
    static void keep(Piece piece);
    static std::mutex& keptLock();
    static std::vector<Piece>& kept();
    // Reads the next piece into piece, finding its breaks, on the drive's thread.
    static void read(PreviewFile& file, std::size_t bytes, Piece& piece);
    // The drive call that reads a piece and, unless enough are waiting, starts the next.
    static void readOn(const std::shared_ptr<Shared>& shared);
    // Starts the reads again where they stopped, unless paused or done; the lock is held.
    void restartReads();
    PreviewLoad(std::shared_ptr<Shared> shared, Piece first, std::size_t expected);

    std::shared_ptr<Shared> shared_;
    // The piece being taken in, how much of it and how many of its breaks are in the text. Its
    // memory goes back to be read into again, which then costs no fresh pages.
    Piece current_;
    std::size_t currentTaken_ = 0;
    std::size_t breaksTaken_ = 0;
    std::size_t expected_ = 0;
    std::size_t taken_ = 0;
};

} // namespace qf::preview
