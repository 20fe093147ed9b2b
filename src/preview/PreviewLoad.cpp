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
// handed over); what it hands over passes under the lock.
struct PreviewLoad::Shared {
    explicit Shared(std::string path) : drive(host::mountOfPath(path)) {}
    const std::string drive;
    std::unique_ptr<PreviewFile> file;
    std::mutex lock;
    std::optional<FilePiece> ready;
    std::exception_ptr failure;
};

PreviewLoad PreviewLoad::open(const std::string& path, std::size_t firstBytes) {
    auto shared = std::make_shared<Shared>(path);
    shared->file = std::make_unique<PreviewFile>(path);
    FilePiece first = shared->file->readPiece(firstBytes);
    const std::size_t expected = shared->file->expectedSize();
    if (first.last)
        shared->file.reset();
    return PreviewLoad(std::move(shared), std::move(first), expected);
}

PreviewLoad::PreviewLoad(std::shared_ptr<Shared> shared, FilePiece first, std::size_t expected)
    : shared_(std::move(shared)), current_(std::move(first)), expected_(expected) {}

PreviewLoad::PreviewLoad(PreviewLoad&& other) noexcept
    : shared_(std::move(other.shared_)), wake_(std::move(other.wake_)),
      reading_(std::exchange(other.reading_, std::nullopt)), current_(std::move(other.current_)),
      currentTaken_(other.currentTaken_), expected_(other.expected_), taken_(other.taken_) {}

PreviewLoad::~PreviewLoad() {
    if (!shared_)
        return;
    if (reading_)
        reading_->abandon();
    // The last one to let go of the file closes it, which on a network drive is a call that can
    // hang: that is left to the drive's thread, behind the read that may still run there.
    if (!current_.last) {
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
    text.append(current_.view());
    currentTaken_ = taken_ = current_.size;
    if (ended())
        text.finish();
    else
        readNext();
}

void PreviewLoad::readNext() {
    reading_ = host::startOnDrive(
        shared_->drive,
        [shared = shared_] {
            std::optional<FilePiece> piece;
            std::exception_ptr failure;
            try {
                piece = shared->file->readPiece(kReadPiece);
                if (piece->last)
                    shared->file.reset();
            } catch (...) {
                failure = std::current_exception();
                shared->file.reset();
            }
            std::lock_guard held(shared->lock);
            shared->ready = std::move(piece);
            shared->failure = failure;
        },
        wake_);
}

bool PreviewLoad::pieceReady() const {
    if (currentTaken_ < current_.size)
        return true;
    std::lock_guard held(shared_->lock);
    return shared_->ready || shared_->failure;
}

bool PreviewLoad::takeIn(PreviewText& text, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (currentTaken_ == current_.size) {
            if (current_.last) {
                text.finish();
                return true;
            }
            {
                std::lock_guard held(shared_->lock);
                if (shared_->failure)
                    std::rethrow_exception(shared_->failure);
                if (!shared_->ready)
                    return false;
                current_ = std::move(*shared_->ready);
                shared_->ready.reset();
            }
            currentTaken_ = 0;
            reading_.reset();
            // The next piece is read while this one is taken in.
            if (!current_.last)
                readNext();
        }
        const std::size_t slice = std::min(kTakeSlice, current_.size - currentTaken_);
        text.append(current_.view().substr(currentTaken_, slice));
        currentTaken_ += slice;
        taken_ += slice;
        if (std::chrono::steady_clock::now() >= deadline)
            return ended() ? (text.finish(), true) : false;
    }
}

} // namespace qf::preview
