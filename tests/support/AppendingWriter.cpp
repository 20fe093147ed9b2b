#include "support/AppendingWriter.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qf::test {

namespace {

// Enough to outlast any load under test; a writer left behind by a crashed test stops there
// rather than filling the disk.
constexpr std::uintmax_t kMostAppended = 512u << 20;

// The child's whole life. Only system calls here: the parent may have threads, and after fork
// nothing that allocates or locks is safe.
[[noreturn]] void appendForever(const char* path, int ready) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    const int out = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (watch < 0 || out < 0 || ::inotify_add_watch(watch, path, IN_ACCESS) < 0)
        ::_exit(1);
    (void)!::write(ready, "r", 1);
    // The first read of the file: from now on it grows.
    alignas(inotify_event) char event[sizeof(inotify_event) + 256];
    while (::read(watch, event, sizeof event) < 0 && errno == EINTR) {
    }
    const std::uintmax_t lineLength = sizeof AppendingWriter::kLine - 1;
    for (std::uintmax_t appended = 0; appended < kMostAppended; appended += lineLength)
        (void)!::write(out, AppendingWriter::kLine, lineLength);
    while (true)
        ::pause();
}

std::uintmax_t sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

} // namespace

AppendingWriter::AppendingWriter(const std::string& path) : path_(path) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << errno;
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0)
        appendForever(path_.c_str(), ready[1]);
    ::close(ready[1]);
    char byte = 0;
    if (pid_ < 0 || ::read(ready[0], &byte, 1) != 1)
        ADD_FAILURE() << "the writer did not start watching " << path_;
    ::close(ready[0]);
}

AppendingWriter::~AppendingWriter() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void AppendingWriter::waitUntilLongerThan(std::uintmax_t bytes) {
    while (pid_ > 0 && sizeOf(path_) <= bytes) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            ADD_FAILURE() << "the writer ended before it appended to " << path_;
            pid_ = -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace qf::test
