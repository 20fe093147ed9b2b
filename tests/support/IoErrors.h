#pragma once

#include "host/IoError.h"

#include <functional>
#include <optional>
#include <string>

namespace qf::test {

// The IoError that action raises, or nothing when it returns normally. Any other exception
// passes through, so a wrong kind of failure fails the test on its own.
std::optional<host::IoError> ioErrorOf(const std::function<void()>& action);
// Its code alone, for tables of cases.
std::optional<int> ioErrorCode(const std::function<void()>& action);

// Expects action to raise an IoError with code and, when one is given, with that message.
void expectIoError(const std::function<void()>& action, int code,
                   const std::optional<std::string>& message = std::nullopt);

} // namespace qf::test
