#pragma once

#include "host/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qf::host {

// A regular file read in pieces at the places the reader asks for, each straight into the
// reader's memory. Anything but a regular file of that name (a FIFO, a device) is not opened.
class FilePieces {
public:
    explicit FilePieces(const std::string& path);

    bool isOpen() const { return fd_.isOpen(); }
    // The size it had when opened.
    std::uint64_t size() const { return size_; }
    // Reads size bytes from offset into into: false when the file holds fewer or cannot be
    // read.
    bool read(std::uint64_t offset, void* into, std::size_t size) const;

private:
    FileDescriptor fd_;
    std::uint64_t size_ = 0;
};

} // namespace qf::host
