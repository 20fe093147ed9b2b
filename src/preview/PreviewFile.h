#pragma once

#include "host/FileDescriptor.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace qf::preview {

// Raw bytes read from a file, one piece of it.
struct FilePiece {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    std::size_t size = 0;
    // The file has been read to its end with this piece.
    bool last = false;

    std::string_view view() const { return {bytes.get(), size}; }
};

// A file being read for a preview, a piece at a time. What the file held when it was opened is
// what is read, so bytes another program appends meanwhile are left out and a file that keeps
// growing still ends. A file that shrinks or is rewritten while it is read can no longer be
// shown as it was opened, and the reading fails rather than show a mixture. One thread at a time
// may use it.
class PreviewFile {
public:
    // Opens path. Raises std::runtime_error("Cannot open file <path>") when it cannot be opened
    // (a directory or any other file that is not a regular file included).
    explicit PreviewFile(std::string path);

    // Reads up to bytes more into piece, in place of what it held (its memory is used again when
    // there is enough of it); piece.last is set once the file has been read to its end. Raises
    // std::runtime_error("Cannot open file <path>") when the file shrank or its bytes changed
    // since it was opened, and IoError when reading fails.
    void readPiece(FilePiece& piece, std::size_t bytes);
    // The same into the bytes at at, which has room for them; returns how many were read.
    std::size_t read(char* at, std::size_t bytes, bool& last);
    // The last byte read is read again by the next read, as its first: a read of more than one
    // byte can end before a CR whose line break the next byte decides.
    void giveBack();

    std::size_t bytesRead() const { return offset_; }
    // The most the reading takes.
    std::size_t sizeLimit() const;
    // What the file held when it was opened: the bytes the reading takes. 0 for a file that
    // tells no size, such as those under /proc, which is read to its end up to a bound.
    std::size_t expectedSize() const { return sized_ ? size_ : 0; }

private:
    // Raises when the file no longer holds what was read of it. Only a sample is compared: the
    // first bytes of the file and the last ones read, so the check costs the same however far
    // the reading has got, and it asks the drive nothing its cache does not hold. The size is
    // asked only once the reading has ended: a file cut short meanwhile ends early or fails the
    // comparison.
    void checkSamples() const;
    bool holds(std::size_t offset, const std::string& bytes) const;
    [[noreturn]] void cannotOpen() const;

    std::string path_;
    host::FileDescriptor fd_;
    std::size_t size_ = 0;
    bool sized_ = false;
    std::size_t offset_ = 0;
    std::string head_;
    std::string tail_;
};

} // namespace qf::preview
