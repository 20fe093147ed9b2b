#pragma once

#include "support/FifoWriter.h"

#include <optional>
#include <string>

namespace qf::test {

// A call on the drive that holds dir which does not end while this lives, as a network drive
// that has stopped answering holds one: the drive's thread reads a FIFO whose writer writes
// nothing. Calls started on that drive afterwards wait behind it; it ends when this goes.
class HungDrive {
public:
    explicit HungDrive(const std::string& dir);
    ~HungDrive();
    HungDrive(const HungDrive&) = delete;
    HungDrive& operator=(const HungDrive&) = delete;

    // Lets the drive answer again.
    void release() { writer_.reset(); }

private:
    std::string fifo_;
    std::optional<FifoWriter> writer_;
};

// Whether this process holds a descriptor open on path.
bool holdsOpen(const std::string& path);

} // namespace qf::test
