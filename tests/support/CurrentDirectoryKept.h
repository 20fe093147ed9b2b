#pragma once

#include "host/DirectoryMove.h"

namespace qf::test {

// Puts the current directory back on destruction, even when its path has become unreachable by
// name, so that a step of a test can wander freely.
class CurrentDirectoryKept {
public:
    CurrentDirectoryKept() = default;
    ~CurrentDirectoryKept();
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

private:
    host::DirectoryMove back_{host::DirectoryMove::BackToHere{}};
};

} // namespace qf::test
