// quillfen-ping: pings windows as a window manager does, every 10 ms from a connection and a
// thread of its own, and tells how long each group of windows left a ping unanswered. The bench
// script says what to watch and when to report, one command a line on standard input, and reads
// one answer a line on standard output:
//   watch GROUP WINDOW   pings the X window (decimal or 0x... id) from now on, as one of GROUP
//                        ("ok")
//   longest              the longest a ping of each group waited for its answer since it was
//                        watched or since the last report, one still waiting included, as
//                        "GROUP_ms=<ms>" for each group; the records start afresh
//   drop GROUP           stops pinging the group's windows ("ok"): once a program has ended,
//                        the X server gives the next one the same window ids, and a ping sent
//                        before its window existed would never be answered
// An error is answered "error: " and why, and the tool goes on.
#include "ping/PingProbe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qf::test::PingProbe;

constexpr std::chrono::milliseconds kInterval(10);

using Groups = std::map<std::string, std::vector<std::unique_ptr<PingProbe>>>;

std::string watch(Groups& groups, std::istringstream& words) {
    std::string group, window;
    if (!(words >> group >> window))
        return "error: usage: watch GROUP WINDOW";
    std::size_t end = 0;
    unsigned long id = 0;
    try {
        id = std::stoul(window, &end, 0);
    } catch (const std::logic_error&) {
        end = 0;
    }
    if (end != window.size() || id == 0 || id > 0xffffffffUL)
        return "error: not a window id: " + window;
    auto probe = std::make_unique<PingProbe>(static_cast<std::uint32_t>(id));
    probe->start();
    probe->startPinging(kInterval);
    groups[group].push_back(std::move(probe));
    return "ok";
}

std::string longest(Groups& groups) {
    std::ostringstream said;
    said.setf(std::ios::fixed);
    said.precision(1);
    for (auto& [group, probes] : groups) {
        double most = 0;
        for (auto& probe : probes) {
            most = std::max(most, probe->longestUnansweredMs());
            probe->startPinging(kInterval);
        }
        said << (said.tellp() > 0 ? " " : "") << group << "_ms=" << most;
    }
    return said.str();
}

std::string answer(Groups& groups, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    try {
        if (command == "watch")
            return watch(groups, words);
        if (command == "longest")
            return longest(groups);
        if (std::string group; command == "drop" && words >> group) {
            groups.erase(group);
            return "ok";
        }
    } catch (const std::exception& error) {
        return std::string("error: ") + error.what();
    }
    return "error: unknown command: " + line;
}

} // namespace

int main() {
    Groups groups;
    for (std::string line; std::getline(std::cin, line);) {
        std::printf("%s\n", answer(groups, line).c_str());
        std::fflush(stdout);
    }
    return 0;
}
