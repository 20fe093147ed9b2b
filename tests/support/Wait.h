#pragma once

namespace qf::test {

// Runs a real event loop until it has handled everything pending and is about to block, as it
// does between a user's actions; the program's idle step has run by then. QTest::qWait never
// lets the loop block, so the idle step would never run under it.
void runUntilIdle();

} // namespace qf::test
