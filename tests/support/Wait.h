#pragma once

#include <functional>

namespace qf::test {

// Runs a real event loop until it has handled everything pending and is about to block, as it
// does between a user's actions; the program's idle step has run by then. QTest::qWait never
// lets the loop block, so the idle step would never run under it.
void runUntilIdle();

// Lets the event loop run until done() holds, however long that takes: work the program does
// in steps of the loop, such as a load, ends on its own.
void waitUntil(const std::function<bool()>& done);

} // namespace qf::test
