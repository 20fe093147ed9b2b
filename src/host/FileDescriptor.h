#pragma once

namespace qf::host {

// Owns an open file descriptor (a file, a directory, an O_PATH handle) and closes it when
// dropped.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes now and returns the errno of a failed close, or 0.
    [[nodiscard]] int close();

private:
    int fd_ = -1;
};

} // namespace qf::host
