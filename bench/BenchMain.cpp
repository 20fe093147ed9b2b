/*
 * Keeps a table from command names to commands, filled by each subcommand's static Registration,
 * and a main that runs the command named by the first argument on the remaining arguments. When
 * the name is missing or unknown, main prints the usage of every registered command. The file also
 * gives the shared measuring tools: steady-clock timing, medians over repeated or interleaved
 * runs, and the process's current and peak resident size read from /proc.
 */
#include "BenchMain.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

namespace qf::bench {

namespace {
struct Entry {
    std::string usage;
    Command command;
};
// A function-local static is built on first call, so Registration objects constructed during other
// files' static initialisation find the table ready whatever order those files are initialised in.
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> commands;
    return commands;
}
double timeMs(const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// A figure of /proc/self/status in kB.
long statusField(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size(), field) == 0 && line[field.size()] == ':')
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return 0;
}

} // namespace

Registration::Registration(const std::string& name, const std::string& usage, Command command) {
    registry()[name] = {usage, std::move(command)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // After sorting, the element at size/2 is taken, which for an even count is the upper middle:
    // {4,1,3,2} sorts to {1,2,3,4} and gives 3.
    return values[values.size() / 2];
}

double medianMs(int runs, const std::function<void()>& body) {
    body();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timeMs(body));
    return median(times);
}

void printMedian(double ms) {
    std::printf("median_ms=%.2f\n", ms);
}

Medians interleavedMedians(int runs, const std::function<void()>& prepare,
                           const std::function<void()>& measured,
                           const std::function<void()>& floor) {
    std::vector<double> measuredTimes, floorTimes;
    // Runs passes 0 to runs inclusive, one more than runs; pass 0 is timed but dropped, so runs 9
    // keeps 9 pairs.
    for (int i = 0; i <= runs; ++i) {
        if (prepare)
            prepare();
        const double measuredMs = timeMs(measured);
        const double floorMs = timeMs(floor);
        if (i == 0)
            continue; // the warm-up
        measuredTimes.push_back(measuredMs);
        floorTimes.push_back(floorMs);
    }
    return {median(measuredTimes), median(floorTimes)};
}

void printAgainstFloor(const Medians& medians) {
    std::printf("median_ms=%.2f floor_ms=%.2f ratio=%.2f\n", medians.measured, medians.floor,
                medians.measured / medians.floor);
}

long residentKb() {
    return statusField("VmRSS");
}

long peakResidentKb() {
    return statusField("VmHWM");
}

void resetPeakResident() {
    // Writing 5 to clear_refs resets the kernel's VmHWM to the current resident size, so
    // peakResidentKb afterwards measures only the growth that follows.
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace qf::bench

int main(int argc, char** argv) {
    // An overwrite flag of 0 keeps any platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    auto& commands = qf::bench::registry();
    // Exit code 2 means a usage error, and 1 means the command threw.
    if (argc < 2 || !commands.count(argv[1])) {
        std::fprintf(stderr, "usage:\n");
        for (const auto& [name, entry] : commands)
            std::fprintf(stderr, "  quillfen-bench %s %s\n", name.c_str(), entry.usage.c_str());
        return 2;
    }
    const qf::bench::Args args(argv + 2, argv + argc);
    try {
        return commands[argv[1]].command(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
