/*
 * Test helpers: HungDrive leaves a blocked call on a directory's drive, and holdsOpen reports
 * whether this process has a path open. The constructor makes a FIFO, keeps it open for writing
 * through writer_, then queues on the drive a read of that FIFO that waits; the destructor calls
 * release().
 */
#include "preview/HungDrive.h"

#include "host/DriveCalls.h"
#include "host/Drives.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qf::preview::test {

HungDrive::HungDrive(const std::string& dir) : fifo_(dir + "/hung.fifo") {
    EXPECT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    writer_.emplace(fifo_);
    EXPECT_TRUE(writer_->holding());
    host::startOnDrive(host::mountOfPath(dir),
                       [fifo = fifo_] {
                           // The writer holds the FIFO open, so the open returns and the read waits
                           // for it.
                           const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
                           if (fd < 0)
                               return;
                           char byte = 0;
                           // The read returns only once a byte is written or every writer has
                           // closed the FIFO.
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

} // namespace qf::preview::test
