#include "support/FifoWriter.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qf::test {

FifoWriter::FifoWriter(const std::string& path) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    child_ = ::fork();
    if (child_ == 0) {
        // Only async-signal-safe calls from here: the parent runs threads.
        const int fd = ::open(path.c_str(), O_RDWR);
        const char answer = fd >= 0 ? 'y' : 'n';
        [[maybe_unused]] const ssize_t told = ::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 'n';
    // Blocks until the child has opened the FIFO, or has died trying (end of file).
    if (child_ > 0 && ::read(ready[0], &answer, 1) == 1)
        holding_ = answer == 'y';
    ::close(ready[0]);
}

FifoWriter::~FifoWriter() {
    if (child_ <= 0)
        return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
}

} // namespace qf::test
