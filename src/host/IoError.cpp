/*
 * Turns system errno values into the program's own error codes and texts: ioErrorFromErrno picks
 * the code, the one-argument IoError constructor looks up its text, and any errno without a case
 * keeps its own number through unmapped.
 */
#include "host/IoError.h"

#include <cerrno>
#include <sys/stat.h>

namespace qf::host {

IoError::IoError(int code) : IoError(code, ioErrorMessage(code)) {}

// Both public ways of making an error end here, with the text already chosen.
IoError::IoError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

IoError IoError::unmapped(int code) {
    return IoError(code, "I/O error " + std::to_string(code));
}

std::string ioErrorMessage(int code) {
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    // Codes that have no entry, such as 183 or 32 from ioErrorFromErrno, get this generic text as
    // well.
    default:
        return "I/O error " + std::to_string(code);
    }
}

namespace {

bool parentDirectoryExists(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true; // relative to the current directory, which exists
    // "/x" tests "/", and "a/b/c" tests "a/b"; the parent must be a directory, not just exist.
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat st {};
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

IoError ioErrorFromErrno(int err, const std::string& path, IoOperation op) {
    switch (err) {
    case ENOENT:
        // When creating, or with no path given, a missing entry is reported as 3 and the parent is
        // not checked.
        if (op == IoOperation::Create || path.empty())
            return IoError(3);
        return IoError(parentDirectoryExists(path) ? 2 : 3);
    case ENOTDIR:
        return IoError(3);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return IoError(5);
    case EMFILE:
    case ENFILE:
        return IoError(4);
    case ENOSPC:
    case EDQUOT:
        return IoError(101);
    case EEXIST:
        return IoError(183);
    case EINVAL:
    case EILSEQ:
        return IoError(123);
    case ENAMETOOLONG:
        return IoError(206);
    case ETXTBSY:
    case EBUSY:
        return IoError(32);
    case ENOMEDIUM:
        return IoError(21);
    default:
        // The text is built from the errno number, never looked up in the table, where that number
        // could collide with a code.
        return IoError::unmapped(err);
    }
}

void throwIoError(int err, const std::string& path, IoOperation op) {
    throw ioErrorFromErrno(err, path, op);
}

} // namespace qf::host
