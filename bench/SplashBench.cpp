// quillfen-bench splash PROGRAM BARE PROBE DIR [TEXT]: starts PROGRAM and the bare program BARE
// in turns in the directory DIR, with the probe library PROBE preloaded, and prints the medians
// from the start of each process to its first window painted on screen, their ratio, and for
// PROGRAM the time until its event loop first waits for input. TEXT, when given, is a second
// floor started in the same turns: the bare window with one line of text, whose median and
// ratio follow.
#include "BenchMain.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int runs = 11;
constexpr int waitLimitMs = 60'000;

double nowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The probe's figure named key in what it reported, in ms of the monotonic clock.
double reported(const std::string& text, const std::string& key) {
    const auto at = text.find(key + "=");
    if (at == std::string::npos)
        throw std::runtime_error("the probe reported no " + key + ": " + text);
    return std::stod(text.substr(at + key.size() + 1)) / 1e6;
}

struct Start {
    double painted; // ms from the spawn
    double ready;
};

Start startOnce(const std::string& program, const std::string& probe, const std::string& dir) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("no pipe");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("LD_PRELOAD=" + probe);
    env.push_back("QUILLFEN_PROBE_FD=" + std::to_string(pipeFds[1]));
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    ::posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    const double spawned = nowMs();
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (failed) {
        ::close(pipeFds[0]);
        throw std::runtime_error("cannot start " + program);
    }
    std::string text;
    char chunk[256];
    pollfd wait{pipeFds[0], POLLIN, 0};
    while (::poll(&wait, 1, waitLimitMs) > 0) {
        const ssize_t got = ::read(pipeFds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    ::kill(pid, SIGKILL); // gone already, unless it hung
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {reported(text, "painted") - spawned, reported(text, "ready") - spawned};
}

std::string absolute(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        throw std::runtime_error("no such file: " + path);
    std::string full(resolved);
    std::free(resolved);
    return full;
}

int run(const qf::bench::Args& args) {
    if (args.size() != 4 && args.size() != 5) {
        std::fprintf(stderr, "usage: quillfen-bench splash PROGRAM BARE PROBE DIR [TEXT]\n");
        return 2;
    }
    // The programs start in dir, so their paths must not depend on where this one stands.
    const std::string program = absolute(args[0]), bare = absolute(args[1]),
                      probe = absolute(args[2]), dir = args[3];
    const std::string text = args.size() == 5 ? absolute(args[4]) : std::string();
    std::vector<double> painted, bareTimes, textTimes, ready;
    for (int i = 0; i <= runs; ++i) {
        const Start measured = startOnce(program, probe, dir);
        const Start floor = startOnce(bare, probe, dir);
        const Start textFloor = text.empty() ? Start{} : startOnce(text, probe, dir);
        if (i == 0)
            continue; // the warm-up
        painted.push_back(measured.painted);
        ready.push_back(measured.ready);
        bareTimes.push_back(floor.painted);
        textTimes.push_back(textFloor.painted);
    }
    qf::bench::printAgainstFloor({qf::bench::median(painted), qf::bench::median(bareTimes)});
    std::printf("ready_ms=%.2f\n", qf::bench::median(ready));
    if (!text.empty()) {
        const double textFloor = qf::bench::median(textTimes);
        std::printf("text_floor_ms=%.2f text_ratio=%.2f\n", textFloor,
                    qf::bench::median(painted) / textFloor);
    }
    return 0;
}

const qf::bench::Registration registration{"splash", "PROGRAM BARE PROBE DIR [TEXT]", run};

} // namespace
