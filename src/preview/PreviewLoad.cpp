#include "preview/PreviewLoad.h"

#include "host/DriveCalls.h"
#include "host/Drives.h"
#include "host/PageMemory.h"
#include "preview/PreviewText.h"
#include "preview/WidenBreaks.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>

namespace qf::preview {

namespace {

// One read of the drive's thread: big enough that a network drive is asked few times, small
// enough that a piece is widened while its bytes are still in the processor's cache.
constexpr std::size_t kReadPiece = 1u << 20;
// The pieces read ahead of the text's thread at most: they cost nothing but the text's own
// memory, and reading on while that thread paints the first screen keeps the reading from
// waiting on it.
constexpr std::size_t kReadAhead = 16;
// How far beyond the text the text's thread has the system supply the room's pages, two
// pieces' worth at a time at most, so that a step stays short.
constexpr std::size_t kPrepareAhead = 8u << 20;

} // namespace

// What the drive's thread and the text's thread share. The file, the text's memory after what
// has been handed over and where the next piece goes are used by the drive's thread alone, by
// one call at a time (one read is queued or runs at once); what is handed over passes under the
// lock.
struct PreviewLoad::Shared {
    explicit Shared(const std::string& path) : drive(host::mountOfPath(path)) {}
    const std::string drive;
    std::unique_ptr<PreviewFile> file;
    std::function<void()> wake;
    // The text's memory, and where in it the next piece goes.
    std::shared_ptr<host::PageMemory> room;
    std::size_t written = 0;

    std::mutex lock;
    std::deque<Piece> ready;
    std::exception_ptr failure;
    // A read is queued or runs.
    bool reading = false;
    // Every piece has been read.
    bool read = false;
    // The load was given up or paused: a read queued does nothing.
    bool stopped = false;
};

// A CR at the end is left for the next read, which sees what follows it: a piece never ends
// inside a CR LF pair, and a CR that ends it is followed by another, a lone break. The text
// never holds a CR that waits.
std::size_t PreviewLoad::readWholeBreaks(PreviewFile& file, char* at, std::size_t bytes,
                                         bool& last) {
    std::size_t got = file.read(at, bytes, last);
    if (!last && got > 1 && at[got - 1] == '\r') {
        file.giveBack();
        --got;
    }
    return got;
}

// The text's memory is made here, before the text that takes it is emptied, so that the
// beginning is read where it stays and the reading goes on at once, while the text's thread still
// sets the beginning out.
PreviewLoad PreviewLoad::open(const std::string& path, std::size_t firstBytes,
                              std::size_t wholeBytes) {
    auto shared = std::make_shared<Shared>(path);
    shared->file = std::make_unique<PreviewFile>(path);
    const std::size_t expected = shared->file->expectedSize();
    const std::size_t wanted = expected > 0 && expected <= wholeBytes ? expected : firstBytes;
    shared->room = PreviewText::roomFor(shared->file->sizeLimit());
    char* const at = static_cast<char*>(shared->room->data());
    bool last = false;
    const std::size_t got = readWholeBreaks(*shared->file, at, wanted, last);
    PreviewLoad load(shared, got, last, expected);
    // Read to its end at once, the file is closed here: nothing is left for the drive to do.
    if (last) {
        shared->file.reset();
        shared->room.reset();
        shared->read = true;
        return load;
    }
    shared->written = got + countBreaks(at, got).added;
    std::lock_guard held(shared->lock);
    restartReads(shared);
    return load;
}

PreviewLoad::PreviewLoad(std::shared_ptr<Shared> shared, std::size_t firstSize, bool whole,
                         std::size_t expected)
    : shared_(std::move(shared)), room_(shared_->room), firstSize_(firstSize), whole_(whole),
      expected_(expected) {}

PreviewLoad::PreviewLoad(PreviewLoad&& other) noexcept
    : shared_(std::move(other.shared_)), room_(std::move(other.room_)),
      firstSize_(other.firstSize_), whole_(other.whole_), ended_(other.ended_),
      expected_(other.expected_), taken_(other.taken_), prepared_(other.prepared_) {}

PreviewLoad::~PreviewLoad() {
    if (!shared_)
        return;
    {
        std::lock_guard held(shared_->lock);
        shared_->stopped = true;
        if (shared_->read || shared_->failure)
            return;
    }
    // The last one to let go of the file closes it, which on a network drive is a call that can
    // hang: that is left to the drive's thread, behind the read that may still run there.
    const std::string drive = shared_->drive;
    host::startOnDrive(drive, [shared = std::move(shared_)] { shared->file.reset(); }, {});
}

void PreviewLoad::begin(PreviewText& text, std::function<void()> wake) {
    text.useRoom(std::move(room_));
    text.appendWritten(firstSize_, true);
    taken_ = firstSize_;
    if (whole_) {
        text.finish();
        ended_ = true;
        return;
    }
    bool anyRead = false;
    {
        std::lock_guard held(shared_->lock);
        shared_->wake = wake;
        anyRead = !shared_->ready.empty() || shared_->failure;
    }
    // Pieces read meanwhile are told of as any other.
    if (anyRead)
        wake();
}

void PreviewLoad::restartReads(const std::shared_ptr<Shared>& shared) {
    if (shared->reading || shared->read || shared->stopped || shared->failure)
        return;
    shared->reading = true;
    host::startOnDrive(
        shared->drive, [shared] { readOn(shared); }, wakeOf(shared));
}

// Whoever takes the load in is told once begin has said who that is.
std::function<void()> PreviewLoad::wakeOf(const std::shared_ptr<Shared>& shared) {
    return [shared] {
        std::function<void()> wake;
        {
            std::lock_guard held(shared->lock);
            wake = shared->wake;
        }
        if (wake)
            wake();
    };
}

void PreviewLoad::pause() {
    std::lock_guard held(shared_->lock);
    shared_->stopped = true;
}

void PreviewLoad::resume() {
    std::lock_guard held(shared_->lock);
    shared_->stopped = false;
    restartReads(shared_);
}

void PreviewLoad::readOn(const std::shared_ptr<Shared>& shared) {
    {
        std::lock_guard held(shared->lock);
        if (shared->stopped) {
            shared->reading = false;
            return;
        }
    }
    Piece piece;
    std::exception_ptr failure;
    try {
        char* const at = static_cast<char*>(shared->room->data()) + shared->written;
        piece.rawBytes = readWholeBreaks(*shared->file, at, kReadPiece, piece.last);
        if (piece.last || textThreadBehind(*shared)) {
            const Widened widened = widenInPlace(at, piece.rawBytes, true, piece.starts);
            piece.widened = true;
            piece.widenedSize = widened.size;
            shared->written += widened.size;
        } else {
            const BreakCount count = countBreaks(at, piece.rawBytes);
            shared->written += piece.rawBytes + count.added;
            piece.breaks = count.lines > 0;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    const bool last = failure || piece.last;
    if (last) {
        shared->file.reset();
        shared->room.reset();
    }
    bool more = false;
    {
        std::lock_guard held(shared->lock);
        if (failure)
            shared->failure = failure;
        else
            shared->ready.push_back(std::move(piece));
        shared->read = last;
        more = !last && !shared->stopped && shared->ready.size() < kReadAhead;
        shared->reading = more;
    }
    if (more)
        host::startOnDrive(
            shared->drive, [shared] { readOn(shared); }, wakeOf(shared));
}

// A piece waits to be taken in: the text's thread would come to the next one only after it, when
// the bytes have left this processor's cache. That thread has no more to do for a piece widened
// here than to add its lines, and nothing is left for it once the last piece has been read.
bool PreviewLoad::textThreadBehind(Shared& shared) {
    std::lock_guard held(shared.lock);
    return !shared.ready.empty();
}

bool PreviewLoad::pieceReady() const {
    std::lock_guard held(shared_->lock);
    return !shared_->ready.empty() || shared_->failure;
}

bool PreviewLoad::takeIn(PreviewText& text, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        Piece piece;
        {
            std::lock_guard held(shared_->lock);
            if (shared_->failure)
                std::rethrow_exception(shared_->failure);
            if (shared_->ready.empty())
                return false;
            piece = std::move(shared_->ready.front());
            shared_->ready.pop_front();
            // The reads stopped with enough pieces waiting: they go on.
            restartReads(shared_);
        }
        if (piece.widened)
            text.appendWidened(piece.widenedSize, piece.starts);
        else
            text.appendWritten(piece.rawBytes, piece.breaks);
        taken_ += piece.rawBytes;
        if (piece.last) {
            text.finish();
            ended_ = true;
            return true;
        }
        // With pieces waiting, the reading is ahead and this thread is the one to spare.
        if (!pieceReady())
            prepareAhead(text);
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

// This thread has time while the drive's thread reads: it takes the first touches of the pages
// the next pieces go to (no more than the file's size) off the reading.
void PreviewLoad::prepareAhead(PreviewText& text) {
    const std::size_t from = std::max(prepared_, text.size());
    const std::size_t ahead =
        std::min({text.size() + kPrepareAhead, from + 2 * kReadPiece, expected_});
    if (ahead > from) {
        text.prepareRoom(from, ahead);
        prepared_ = ahead;
    }
}

} // namespace qf::preview
