#pragma once

#include <string>

namespace qf::test {

// Leaves a UNIX socket's name at path, as a program that serves one does. False when that fails.
bool makeSocketFile(const std::string& path);

} // namespace qf::test
