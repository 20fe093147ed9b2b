#include "preview/PreviewLoad.h"

#include "host/Drives.h"
#include "preview/PreviewText.h"

#include <algorithm>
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

} // namespace

// What the drive's thread and the text's thread share. The file is used by the drive's thread
// alone, by one call at a time (a piece is asked for only once the one before has been
// handed over); what is handed over passes under the lock.
struct PreviewLoad::Shared {
    explicit Shared(const std::string& path) : drive(host::mountOfPath(path)) {}
    const std::string drive;
    std::unique_ptr<PreviewFile> file;
    std::mutex lock;
    std::optional<Piece> ready;
    Piece spare;
    std::exception_ptr failure;
};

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
    : shared_(std::move(other.shared_)), wake_(std::move(other.wake_)),
      reading_(std::exchange(other.reading_, std::nullopt)), current_(std::move(other.current_)),
      currentTaken_(other.currentTaken_), breaksTaken_(other.breaksTaken_),
      expected_(other.expected_), taken_(other.taken_) {}

PreviewLoad::~PreviewLoad() {
    if (!shared_)
        return;
    if (reading_)
        reading_->abandon();
    // The last one to let go of the file closes it, which on a network drive is a call that can
    // hang: that is left to the drive's thread, behind the read that may still run there.
    if (!current_.bytes.last) {
        const std::string drive = shared_->drive;
        host::startOnDrive(drive, [shared = std::move(shared_)] { shared->file.reset(); }, {});
    }
}

void PreviewLoad::begin(PreviewText& text, std::function<void()> wake) {
    wake_ = std::move(wake);
    if (expected_ > 0)
        // Room for the bytes that lone line breaks add in a binary file; pages of it that stay
        // unused are never touched and cost no memory.
        text.reserve(expected_ + expected_ / 64 + 4096);
    text.append(current_.bytes.view(), current_.breaks, 0);
    currentTaken_ = taken_ = current_.bytes.size;
    breaksTaken_ = current_.breaks.size();
    if (ended())
        text.finish();
    else
        readNext();
}

void PreviewLoad::readNext() {
    reading_ = host::startOnDrive(
        shared_->drive,
        [shared = shared_] {
            std::optional<Piece> piece;
            {
                std::lock_guard held(shared->lock);
                piece = std::move(shared->spare);
            }
            std::exception_ptr failure;
            try {
                read(*shared->file, kReadPiece, *piece);
                if (piece->bytes.last)
                    shared->file.reset();
            } catch (...) {
                failure = std::current_exception();
                piece.reset();
                shared->file.reset();
            }
            std::lock_guard held(shared->lock);
            shared->ready = std::move(piece);
            shared->failure = failure;
        },
        wake_);
}

bool PreviewLoad::pieceReady() const {
    if (currentTaken_ < current_.bytes.size)
        return true;
    std::lock_guard held(shared_->lock);
    return shared_->ready || shared_->failure;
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
                if (!shared_->ready)
                    return false;
                std::swap(current_, *shared_->ready);
                shared_->spare = std::move(*shared_->ready);
                shared_->ready.reset();
            }
            currentTaken_ = breaksTaken_ = 0;
            reading_.reset();
            // The next piece is read while this one is taken in.
            if (!current_.bytes.last)
                readNext();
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
