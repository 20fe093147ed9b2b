// quillfen-bench populate files DIR COUNT: COUNT empty files in mixed letter case, a quarter
// each *.cs, *.VOL, *.txt and *.dat.
// quillfen-bench populate tree DIR WIDTH...: WIDTH1 subdirectories, WIDTH2 in each of them, ...
#include "BenchMain.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void makeDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot make " + path);
}

void makeFiles(const std::string& dir, long count) {
    static const char* const extensions[] = {"cs", "VOL", "txt", "dat"};
    char name[64];
    for (long i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%s%06ld_%lx.%s", i % 3 ? "Mission" : "script",
                      (i * 7919) % 1000003, i, extensions[i % 4]);
        const int fd = ::open((dir + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot make files in " + dir);
        ::close(fd);
    }
}

// widths[level] directories at that level below each directory of the level above.
void makeTree(const std::string& dir, const std::vector<long>& widths, std::size_t level) {
    if (level == widths.size())
        return;
    static const char* const prefixes[] = {"Sub", "mid", "leaf", "deep"};
    char name[32];
    for (long i = 0; i < widths[level]; ++i) {
        std::snprintf(name, sizeof name, "%s%06ld", prefixes[std::min<std::size_t>(level, 3)], i);
        const std::string child = dir + "/" + name;
        makeDirectory(child);
        makeTree(child, widths, level + 1);
    }
}

int populate(const qf::bench::Args& args) {
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: quillfen-bench populate files|tree DIR COUNT...\n");
        return 2;
    }
    const std::string& kind = args[0];
    const std::string& dir = args[1];
    std::vector<long> counts;
    for (std::size_t i = 2; i < args.size(); ++i)
        counts.push_back(std::stol(args[i]));
    makeDirectory(dir);
    if (kind == "files")
        makeFiles(dir, counts[0]);
    else if (kind == "tree")
        makeTree(dir, counts, 0);
    else
        throw std::invalid_argument("no such kind: " + kind);
    return 0;
}

const qf::bench::Registration registration{"populate", "files DIR COUNT | tree DIR WIDTH...",
                                           populate};

} // namespace
