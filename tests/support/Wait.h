#pragma once

#include <functional>

namespace qf::test {

// Runs a real event loop for ms milliseconds, so that it becomes idle (and blocks) in between,
// as it does between a user's actions. QTest::qWait never lets the loop block.
void runEventLoop(int ms);

// Lets the event loop run until done() holds, however long that takes: work the program does
// in steps of the loop, such as a load, ends on its own.
void waitUntil(const std::function<bool()>& done);

} // namespace qf::test
