#pragma once

#include "host/DirectoryStream.h"

#include <string>
#include <vector>

namespace qf::host {

struct DirEntry {
    std::string name;
    EntryKind kind;
    bool hidden;   // the name begins with '.'
    bool readOnly; // the owner may not write; only known when the entry was stat'ed (see below)
};

// How much listDirectory learns about each entry. The directory read itself tells names and
// types; the write permission costs one stat per entry, which a 100,000-file directory feels.
enum class EntryDetail { Kinds, WithReadOnly };

// One pass over the directory. The type comes from the directory read; an entry is stat'ed only
// when the file system does not tell its type, when it is a link (links are followed), or when
// WithReadOnly asks for the permission bits. With Kinds, readOnly is false. "." and ".." are
// never returned. Raises IoError when the directory cannot be opened or read.
std::vector<DirEntry> listDirectory(const std::string& path);
std::vector<DirEntry> listDirectory(const std::string& path, EntryDetail detail);

// The process's current directory, whatever its length. Raises IoError when it is gone.
std::string currentDirectory();
// Whether path is the current directory's path as it reads now: asks no drive, and is false
// when the current directory has gone.
bool isCurrentDirectory(const std::string& path);
// Makes path the current directory. Raises IoError.
void setCurrentDirectory(const std::string& path);

// Raises IoError as setCurrentDirectory(path) would, without moving the current directory.
void checkEnterable(const std::string& path);

// Both follow links.
bool directoryExists(const std::string& path);
// The path with every link, "." and ".." resolved; empty when it does not lead anywhere.
std::string resolvedPath(const std::string& path);
// A directory does not count as a file.
bool fileExists(const std::string& path);
// Something that exists and is neither a regular file nor a directory: a FIFO, a device or a
// socket. Follows links.
bool isSpecialFile(const std::string& path);

} // namespace qf::host
