#pragma once

#include "host/FileDescriptor.h"

#include <string>

namespace qf::host {

// A text file opened for reading: bytes as they are on disk, lines ended by CR (a CR LF pair
// counts as one line end), and a Ctrl+Z marking the end of the text.
class TextReader {
public:
    // Opens an existing regular file for reading. Raises IoError; code 5 for anything else of
    // that name (a directory, a FIFO, a device, a socket), without waiting and without reading.
    explicit TextReader(const std::string& path);

    // The bytes up to the first CR, the first Ctrl+Z or the end of the file, whichever comes
    // first; a lone LF belongs to the line. Moves past the line end. Raises IoError.
    std::string readLine();
    // True once nothing but a Ctrl+Z, or nothing at all, is left. Raises IoError.
    bool atEnd();
    // Raises IoError.
    void close();

private:
    // Makes at least one unread byte available; false at the end of the file.
    bool fill();

    std::string path_;
    FileDescriptor fd_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool endOfText_ = false;
};

// What becomes of the bytes an existing file holds while a writer replaces them.
enum class Replacing {
    // Emptied at once, as a plain create does: a failure later leaves what was written so far.
    Truncate,
    // Kept whole until close() has stored every new byte: the text goes to a temporary file
    // beside the old one, which then takes its name; temporaries of that name that a killed
    // writer left are removed first. Where that would change more than the bytes (a link, a
    // file with several names, a folder that takes no new file), the file is emptied at once as
    // with Truncate.
    WhenStored,
};

// A text file created, or replaced when it exists, for writing. What is written is buffered
// until close(), which reports any failure to store it. Dropping a writer that was not closed
// discards what is still buffered.
class TextWriter {
public:
    // Raises IoError: code 3 when the folder is missing, 5 for a directory of that name or a
    // file that may not be written.
    explicit TextWriter(const std::string& path, Replacing how = Replacing::Truncate);
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter();

    // Writes the bytes as they are. Raises IoError.
    void write(const std::string& bytes);
    // Writes the bytes as they are, then CR LF. Raises IoError.
    void writeLine(const std::string& text);
    // Stores what is buffered and closes the file. Raises IoError (101 for a full disk).
    void close();

private:
    void flush();
    bool openTemporaryBeside(const std::string& path);

    std::string path_;
    FileDescriptor fd_;
    std::string buffer_;
    // Where the text goes until it takes path_'s place; empty when written in place.
    std::string temporary_;
    // Held until then, so that no other writer takes the temporary for a stale one.
    FileDescriptor temporaryLock_;
};

// The whole of a small file of the system's or another program's, at most limit bytes of it;
// empty when it cannot be read. Anything but a regular file (a FIFO, a device) is not read.
std::string readSmallFile(const std::string& path, std::size_t limit = 1 << 20);
// The rest of what fd reads, at most limit bytes of it.
std::string readAllFrom(const FileDescriptor& fd, std::size_t limit);

} // namespace qf::host
