/*
 * Installs a QtTest logger that turns each failed check, and each unexpected pass of an expected
 * failure, into a Google Test failure at the check's file and line. It ignores every other report.
 */
#include "support/QtChecks.h"

#include <QtTest/private/qabstracttestlogger_p.h>
#include <QtTest/private/qtestlog_p.h>
#include <gtest/gtest.h>

namespace qf::test {

namespace {

class GoogleTestLogger : public QAbstractTestLogger {
public:
    GoogleTestLogger() : QAbstractTestLogger(nullptr) {}

    // These are empty because only incidents matter here.
    void enterTestFunction(const char*) override {}
    void leaveTestFunction() override {}
    void addBenchmarkResult(const QBenchmarkResult&) override {}
    void addMessage(MessageTypes, const QString&, const char*, int) override {}

    // Only Fail and XPass fail the test; a null file name is reported as "unknown".
    void addIncident(IncidentTypes type, const char* description, const char* file,
                     int line) override {
        if (type == Fail || type == XPass)
            ADD_FAILURE_AT(file ? file : "unknown", line) << description;
    }
};

} // namespace

void reportQtChecksToGoogleTest() {
    QTestLog::addLogger(new GoogleTestLogger); // QtTest owns its loggers
}

} // namespace qf::test
