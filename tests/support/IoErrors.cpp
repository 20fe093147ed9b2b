/*
 * Runs an action and turns a host::IoError it throws into a value. ioErrorCode and expectIoError
 * both build on ioErrorOf. A missing error, or a wrong code or message, is recorded as a non-fatal
 * Google Test failure.
 */
#include "support/IoErrors.h"

#include <gtest/gtest.h>

namespace qf::test {

std::optional<host::IoError> ioErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const host::IoError& e) {
        return e;
    }
    return std::nullopt;
}

std::optional<int> ioErrorCode(const std::function<void()>& action) {
    const auto error = ioErrorOf(action);
    return error ? std::optional<int>(error->code()) : std::nullopt;
}

void expectIoError(const std::function<void()>& action, int code,
                   const std::optional<std::string>& message) {
    const auto error = ioErrorOf(action);
    // Returning early keeps the code check from dereferencing an empty optional.
    if (!error) {
        ADD_FAILURE() << "no I/O error, expected code " << code;
        return;
    }
    EXPECT_EQ(error->code(), code);
    if (message) {
        EXPECT_EQ(error->what(), *message);
    }
}

} // namespace qf::test
