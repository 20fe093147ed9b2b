#pragma once

namespace qf::test {

// QtTest's checks (QVERIFY, QCOMPARE and the waiting QTRY_ forms) report to QtTest's own log,
// which only a QtTest run reads: under Google Test a failing one just returned from the test
// function, and the test passed. From this call on, each such failure is a Google Test failure
// at the check's file and line.
void reportQtChecksToGoogleTest();

} // namespace qf::test
