#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace qf::test {

// Another program that keeps extending a file, as one writing a log or a download does: a
// process of its own that appends lines to path from the moment the file is first read, so
// that the size the reader found when it opened the file is the size it had before. It is
// ended, and reaped, when this object goes (and with the test process, should that die first).
class AppendingWriter {
public:
    // The line it appends, over and over.
    static constexpr char kLine[] = "appended while the file was read\n";

    // Returns once the writer is watching the file.
    explicit AppendingWriter(const std::string& path);
    ~AppendingWriter();
    AppendingWriter(const AppendingWriter&) = delete;
    AppendingWriter& operator=(const AppendingWriter&) = delete;

    // Waits until the file holds more than bytes, that is until the writer has been appending.
    void waitUntilLongerThan(std::uintmax_t bytes);

private:
    std::string path_;
    pid_t pid_ = -1;
};

} // namespace qf::test
