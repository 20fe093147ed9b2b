#pragma once

#include <string>
#include <sys/types.h>

namespace qf::test {

// Holds a FIFO open for writing from a child process that writes nothing, as a program does that
// has opened its end and not written yet: a reader of the FIFO then waits for as long as the
// child lives. The child opens it read-write, so that it needs no reader to open and is a
// reader itself for anyone who opens the FIFO to write. The constructor returns once the FIFO is
// open; the child is killed and reaped when this goes.
class FifoWriter {
public:
    explicit FifoWriter(const std::string& path);
    ~FifoWriter();
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    // False when the child could not be started or could not open the FIFO.
    bool holding() const { return holding_; }

private:
    pid_t child_ = -1;
    bool holding_ = false;
};

} // namespace qf::test
