#include "preview/PreviewLoad.h"

#include "host/DriveCalls.h"
#include "host/Drives.h"
#include "preview/PreviewText.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>

namespace qf::preview {

namespace {

// One read of the drive's thread: big enough that a network drive is asked few times, small
// enough that the memory of the pieces in flight stays a few megabytes.
constexpr std::size_t kReadPiece = 1u << 20;
// What is added to the text between two looks at the clock.
constexpr std::size_t kTakeSlice = 256 * 1024;
// The pieces read ahead of the text's thread at most.
constexpr std::size_t kReadAhead = 2;
// The pieces a load has in use at most: those read ahead, the one taken in, the one being read.
constexpr std::size_t kPiecesInUse = kReadAhead + 2;

} // namespace

// What the drive's thread and the text's thread share. The file is used by the drive's thread
// alone, by one call at a time (one read is queued or runs at once); what is handed over passes
// under the lock.
struct PreviewLoad::Shared {
    explicit Shared(const std::string& path) : drive(host::mountOfPath(path)) {}
    ~Shared() {
        for (Piece& piece : spares)
            keep(std::move(piece));
        for (Piece& piece : ready)
            keep(std::move(piece));
    }
    const std::string drive;
    std::unique_ptr<PreviewFile> file;
    std::function<void()> wake;

    std::mutex lock;
    std::deque<Piece> ready;
    // Pieces taken in, whose memory is read into again.
    std::vector<Piece> spares;
    std::exception_ptr failure;
    // A read is queued or runs.
    bool reading = false;
    // Every piece has been read.
    bool read = false;
    // The load was given up or paused: a read queued does nothing.
    bool stopped = false;
};

// The memory of pieces kept from one load to the next: fresh pages cost more to fill than the
// reading does, and a load of a few megabytes would fill as many again for its pieces. Never
// destroyed: a drive's thread may still hand pieces back while the process ends.
std::mutex& PreviewLoad::keptLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
std::vector<PreviewLoad::Piece>& PreviewLoad::kept() {
    static auto* pieces = new std::vector<Piece>;
    return *pieces;
}

void PreviewLoad::keep(Piece piece) {
    std::lock_guard held(keptLock());
    if (piece.bytes.capacity >= kReadPiece && piece.bytes.bytes && kept().size() < kPiecesInUse)
        kept().push_back(std::move(piece));
}

PreviewLoad::Piece PreviewLoad::spare(Shared& shared) {
    {
        std::lock_guard held(shared.lock);
        if (!shared.spares.empty()) {
            Piece piece = std::move(shared.spares.back());
            shared.spares.pop_back();
            return piece;
        }
    }
    std::lock_guard held(keptLock());
    if (kept().empty())
        return {};
    Piece piece = std::move(kept().back());
    kept().pop_back();
    return piece;
}

void PreviewLoad::read(PreviewFile& file, std::size_t bytes, Piece& piece) {
    file.readPiece(piece.bytes, bytes);
    findBreaks(piece.bytes.view(), piece.breaks);
}

PreviewLoad PreviewLoad::open(const std::string& path, std::size_t firstBytes) {
    auto shared = std::make_shared<Shared>(path);
    shared->file = std::make_unique<PreviewFile>(path);
    Piece first;
    read(*shared->file, firstBytes, first);
    const std::size_t expected = shared->file->expectedSize();
    if (first.bytes.last)
        shared->file.reset();
    return PreviewLoad(std::move(shared), std::move(first), expected);
}

PreviewLoad::PreviewLoad(std::shared_ptr<Shared> shared, Piece first, std::size_t expected)
    : shared_(std::move(shared)), current_(std::move(first)), expected_(expected) {}

PreviewLoad::PreviewLoad(PreviewLoad&& other) noexcept
    : shared_(std::move(other.shared_)), current_(std::move(other.current_)),
      currentTaken_(other.currentTaken_), breaksTaken_(other.breaksTaken_),
      expected_(other.expected_), taken_(other.taken_) {}

PreviewLoad::~PreviewLoad() {
    if (!shared_)
        return;
    keep(std::move(current_));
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
    if (expected_ > 0)
        // Room for the bytes that lone line breaks add in a binary file; pages of it that stay
        // unused are never touched and cost no memory.
        text.reserve(expected_ + expected_ / 64 + 4096);
    text.append(current_.bytes.view(), current_.breaks, 0);
    currentTaken_ = taken_ = current_.bytes.size;
    breaksTaken_ = current_.breaks.size();
    if (ended()) {
        text.finish();
        return;
    }
    shared_->wake = std::move(wake);
    std::lock_guard held(shared_->lock);
    restartReads();
}

void PreviewLoad::restartReads() {
    if (shared_->reading || shared_->read || shared_->stopped || shared_->failure)
        return;
    shared_->reading = true;
    host::startOnDrive(
        shared_->drive, [shared = shared_] { readOn(shared); }, shared_->wake);
}

void PreviewLoad::pause() {
    std::lock_guard held(shared_->lock);
    shared_->stopped = true;
}

void PreviewLoad::resume() {
    std::lock_guard held(shared_->lock);
    shared_->stopped = false;
    restartReads();
}

void PreviewLoad::readOn(const std::shared_ptr<Shared>& shared) {
    {
        std::lock_guard held(shared->lock);
        if (shared->stopped) {
            shared->reading = false;
            return;
        }
    }
    Piece piece = spare(*shared);
    std::exception_ptr failure;
    try {
        read(*shared->file, kReadPiece, piece);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool last = failure || piece.bytes.last;
    if (last)
        shared->file.reset();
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
            shared->drive, [shared] { readOn(shared); }, shared->wake);
}

bool PreviewLoad::pieceReady() const {
    if (currentTaken_ < current_.bytes.size)
        return true;
    std::lock_guard held(shared_->lock);
    return !shared_->ready.empty() || shared_->failure;
}

bool PreviewLoad::takeIn(PreviewText& text, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (currentTaken_ == current_.bytes.size) {
            if (current_.bytes.last) {
                text.finish();
                return true;
            }
            {
                std::lock_guard held(shared_->lock);
                if (shared_->failure)
                    std::rethrow_exception(shared_->failure);
                if (shared_->ready.empty())
                    return false;
                if (current_.bytes.capacity >= kReadPiece)
                    shared_->spares.push_back(std::move(current_));
                current_ = std::move(shared_->ready.front());
                shared_->ready.pop_front();
                // The reads stopped with enough pieces waiting: they go on.
                restartReads();
            }
            currentTaken_ = breaksTaken_ = 0;
        }
        const std::size_t end = std::min(currentTaken_ + kTakeSlice, current_.bytes.size);
        const auto breaksEnd = static_cast<std::size_t>(
            std::lower_bound(current_.breaks.begin() + static_cast<std::ptrdiff_t>(breaksTaken_),
                             current_.breaks.end(), end) -
            current_.breaks.begin());
        text.append(current_.bytes.view().substr(currentTaken_, end - currentTaken_),
                    std::span(current_.breaks).subspan(breaksTaken_, breaksEnd - breaksTaken_),
                    currentTaken_);
        taken_ += end - currentTaken_;
        currentTaken_ = end;
        breaksTaken_ = breaksEnd;
        if (std::chrono::steady_clock::now() >= deadline)
            return ended() ? (text.finish(), true) : false;
    }
}

} // namespace qf::preview
