#include "preview/PreviewFile.h"

#include "host/IoError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace qf::preview {

namespace {

// How much of a file that tells no size is read at most: pseudo-files are far smaller, and a
// preview of one must not grow without end.
constexpr std::size_t kUnsizedLimit = 16u << 20;
// The bytes compared at each end of what has been read.
constexpr std::size_t kSampleLength = 4096;

} // namespace

PreviewFile::PreviewFile(std::string path) : path_(std::move(path)) {
    // O_NONBLOCK so that a FIFO put in the file's place cannot hang the program in open(); it
    // has no effect on the regular files that are read below.
    if (!path_.empty())
        fd_ = host::FileDescriptor(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd_.isOpen() || ::fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode))
        cannotOpen();
    size_ = static_cast<std::size_t>(st.st_size);
    sized_ = size_ > 0;
}

void PreviewFile::cannotOpen() const {
    throw std::runtime_error("Cannot open file " + path_);
}

std::size_t PreviewFile::sizeLimit() const {
    return sized_ ? size_ : kUnsizedLimit;
}

void PreviewFile::readPiece(FilePiece& piece, std::size_t bytes) {
    const std::size_t wanted = std::min(bytes, sizeLimit() - offset_);
    if (piece.capacity < wanted || !piece.bytes) {
        piece.capacity = std::max<std::size_t>(wanted, 1);
        piece.bytes = std::make_unique_for_overwrite<char[]>(piece.capacity);
    }
    piece.size = read(piece.bytes.get(), wanted, piece.last);
}

std::size_t PreviewFile::read(char* at, std::size_t bytes, bool& last) {
    if (sized_ && offset_ > 0)
        checkSamples();
    const std::size_t limit = sizeLimit();
    const std::size_t wanted = std::min(bytes, limit - offset_);
    last = false;
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t n =
            ::pread(fd_.get(), at + got, wanted - got, static_cast<off_t>(offset_ + got));
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            host::throwIoError(errno, path_);
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    const std::string_view done(at, got);
    const std::size_t sample = std::min(got, kSampleLength);
    if (offset_ == 0)
        head_ = done.substr(0, sample);
    tail_ = done.substr(got - sample);
    offset_ += got;
    if (got == wanted && offset_ < limit)
        return got;

    last = true;
    // Read to its size by one call, the file is what was opened: nothing before to compare with.
    if (!sized_ || (got == wanted && got == offset_))
        return got;
    // The file ended before the size it had: it was cut short, unless it still tells that size,
    // as files under /sys do, which tell a page's size and hold less.
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0 || static_cast<std::size_t>(st.st_size) < size_)
        cannotOpen();
    if (offset_ == size_)
        checkSamples();
    return got;
}

void PreviewFile::giveBack() {
    --offset_;
    tail_.pop_back();
}

void PreviewFile::checkSamples() const {
    if (!holds(0, head_) || !holds(offset_ - tail_.size(), tail_))
        cannotOpen();
}

bool PreviewFile::holds(std::size_t offset, const std::string& bytes) const {
    std::array<char, kSampleLength> now;
    ssize_t n;
    while ((n = ::pread(fd_.get(), now.data(), bytes.size(), static_cast<off_t>(offset))) < 0 &&
           errno == EINTR) {
    }
    if (n < 0)
        host::throwIoError(errno, path_);
    return static_cast<std::size_t>(n) == bytes.size() &&
           std::memcmp(now.data(), bytes.data(), bytes.size()) == 0;
}

} // namespace qf::preview
