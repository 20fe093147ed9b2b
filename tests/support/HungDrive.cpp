#include "support/HungDrive.h"

#include "host/DriveCalls.h"
#include "host/Drives.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qf::test {

HungDrive::HungDrive(const std::string& dir) : fifo_(dir + "/hung.fifo") {
    EXPECT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    writer_.emplace(fifo_);
    EXPECT_TRUE(writer_->holding());
    host::startOnDrive(host::mountOfPath(dir),
                       [fifo = fifo_] {
                           // Opened without waiting for a writer, which may be gone by now; the
                           // read then waits for as long as the writer holds the FIFO open.
                           const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
                           if (fd < 0 || ::fcntl(fd, F_SETFL, 0) != 0)
                               return;
                           char byte = 0;
                           [[maybe_unused]] const ssize_t read = ::read(fd, &byte, 1);
                           ::close(fd);
                       },
                       {});
}

HungDrive::~HungDrive() {
    release();
}

bool holdsOpen(const std::string& path) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == path)
            return true;
    }
    return false;
}

} // namespace qf::test
