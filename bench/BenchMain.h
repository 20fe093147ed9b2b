#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qf::bench {

using Args = std::vector<std::string>;
using Command = std::function<int(const Args&)>;

// A subcommand registers itself from its own file: static Registration r{"list", run};
struct Registration {
    Registration(const std::string& name, const std::string& usage, Command command);
};

double median(std::vector<double> values);
// Runs body once to warm up, then runs times more and returns the median in milliseconds.
double medianMs(int runs, const std::function<void()>& body);
// Prints the figure in the form the bench scripts read: "median_ms=<number>".
void printMedian(double ms);

// What a case took beside its floor, each the median of runs taken in turns, so that a change
// of the machine's load meets both alike.
struct Medians {
    double measured;
    double floor;
};
// Runs measured and floor once each to warm up, then runs times each, one after the other.
// prepare, when given, runs untimed before every run of measured.
Medians interleavedMedians(int runs, const std::function<void()>& prepare,
                           const std::function<void()>& measured,
                           const std::function<void()>& floor);
// Prints "median_ms=<measured> floor_ms=<floor> ratio=<measured / floor>".
void printAgainstFloor(const Medians& medians);

// The resident size of this process in kB, and its peak since the last reset.
long residentKb();
long peakResidentKb();
void resetPeakResident();

} // namespace qf::bench
