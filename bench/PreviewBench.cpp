// quillfen-bench preview [--baseline] FILE
// The Preview command on FILE, each figure beside its floor (the least any program must do for
// the same result) measured in the same run, the runs of the two interleaved:
//   first_paint   from the start of the command to its first painted screen, beside reading
//                 the first screen's bytes: open, a fresh buffer of the file's size, one read
//                 of 64 KB and a memchr line index over it;
//   full_load     from the start of the command to the end of its load, the event loop running
//                 meanwhile, beside a fresh buffer, a read of the whole file and a memchr line
//                 index;
//   longest_step  the longest the window's thread was kept busy at once during a load (from the
//                 event loop's waking to its next wait: a take of what was read and any
//                 painting), beside a frame of 16.7 ms;
//   peak_memory   the most memory added during a full load, beside the floor's and the budget
//                 of 1.1 x the file + 40 MB.
// --baseline prints median_ms of QPlainTextEdit given the file's text, coloured by the same
// comment rule and painted.
#include "BenchMain.h"
#include "forms/PreviewCommand.h"
#include "preview/CommentScan.h"
#include "preview/view/PreviewEdit.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double clockMs(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
// The processor time this thread, or the whole process (the drive's thread that reads
// included), has used, in ms: unlike the clock, it leaves out the time other programs on a busy
// machine held the processor.
double threadMs() {
    return clockMs(CLOCK_THREAD_CPUTIME_ID);
}
double processMs() {
    return clockMs(CLOCK_PROCESS_CPUTIME_ID);
}

// The most memory the process held at once while step ran, above what it held before, in MB.
double peakGrowthMb(const std::function<void()>& step) {
    qf::bench::resetPeakResident();
    const long before = qf::bench::residentKb();
    step();
    return static_cast<double>(qf::bench::peakResidentKb() - before) / 1024.0;
}

std::size_t fileSize(const std::string& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return static_cast<std::size_t>(st.st_size);
}

int runs(const std::string& file) {
    if (fileSize(file) > 256 * 1024 * 1024)
        return 3;
    return fileSize(file) > 16 * 1024 * 1024 ? 7 : 15;
}

// Shows the window and lets the platform put it on screen before anything is measured.
void showExposed(QWidget& window) {
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
}

// Kept observable so that the floors' line index is not optimised away.
volatile std::size_t lineCount = 0;

// The floors: a fresh buffer of the file's size, a read of up to limit bytes into it and the
// start of every line read. The buffer is new pages from the system, as the pane's text is: the
// allocator would otherwise hand back, already in memory, what the last run freed.
void readAndIndex(const std::string& file, std::size_t limit) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const std::size_t size = fileSize(file) + 1;
    void* const buffer =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    char* const bytes = static_cast<char*>(buffer);
    const std::size_t wanted = std::min(size - 1, limit);
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(fd, bytes + got, wanted - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::vector<std::size_t> lineStarts{0};
    for (const char* p = bytes;
         const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(bytes + got - p));
         p = static_cast<const char*>(lf) + 1)
        lineStarts.push_back(static_cast<std::size_t>(static_cast<const char*>(lf) + 1 - bytes));
    lineCount = lineStarts.size();
    ::munmap(buffer, size);
}

// A pane of the main window's design size, on screen.
struct Pane {
    Pane() {
        edit.resize(336, 345);
        showExposed(edit);
    }
    qf::preview::PreviewEdit edit;
};

struct Load {
    double ms = 0;
    double cpuMs = 0;
    double longestStepMs = 0;
    double longestStepCpuMs = 0;
};

// Where the event loop ends a wait: the first event it hands on after it was about to block.
class WaitEnd : public QObject {
public:
    WaitEnd() {
        blocking_ = connect(QAbstractEventDispatcher::instance(),
                            &QAbstractEventDispatcher::aboutToBlock, [this] { blocked_ = true; });
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WaitEnd() override {
        QCoreApplication::instance()->removeEventFilter(this);
        disconnect(blocking_);
    }
    // When the pass of the loop begun at start stopped waiting (start when it never waited).
    Clock::time_point busySince(Clock::time_point start) const { return std::max(start, woke_); }

protected:
    bool eventFilter(QObject*, QEvent*) override {
        if (blocked_)
            woke_ = Clock::now();
        blocked_ = false;
        return false;
    }

private:
    QMetaObject::Connection blocking_;
    bool blocked_ = false;
    Clock::time_point woke_;
};

// The real command's steps on a fresh pane, and the event loop until its load has ended, waiting
// for events as the program's loop does, so that the drive's thread has the processor meanwhile.
// A pass of the loop counts as busy from the end of its wait.
Load fullLoad(const std::string& file) {
    Pane pane;
    Load load;
    const WaitEnd waitEnd;
    const auto start = Clock::now();
    const double startCpu = processMs();
    qf::forms::previewFile(pane.edit, file);
    while (pane.edit.isLoading()) {
        const auto pass = Clock::now();
        const double passCpu = threadMs();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        load.longestStepMs = std::max(load.longestStepMs, msSince(waitEnd.busySince(pass)));
        load.longestStepCpuMs = std::max(load.longestStepCpuMs, threadMs() - passCpu);
    }
    load.ms = msSince(start);
    load.cpuMs = processMs() - startCpu;
    return load;
}

void printRatio(const char* figure, const char* unit, double value, double floor,
                const char* floorName, const char* goal) {
    std::printf("%s %s=%.2f %s=%.2f ratio=%.2f %s\n", figure, unit, value, floorName, floor,
                value / floor, goal);
}

int previewFigures(const std::string& file) {
    const int n = runs(file);
    const double sizeMb = static_cast<double>(fileSize(file)) / (1024.0 * 1024.0);
    std::printf("file_mb=%.1f runs=%d\n", sizeMb, n);

    // The command to its first painted screen; earlier runs' loads are dropped unfinished, as
    // a user's new preview drops them.
    std::vector<double> firstPaint;
    std::vector<double> firstScreenFloor;
    {
        Pane pane;
        qf::forms::previewFile(pane.edit, file); // warms the file cache
        for (int i = 0; i < n; ++i) {
            auto start = Clock::now();
            readAndIndex(file, 64 * 1024);
            firstScreenFloor.push_back(msSince(start));
            start = Clock::now();
            qf::forms::previewFile(pane.edit, file);
            pane.edit.viewport()->repaint();
            firstPaint.push_back(msSince(start));
        }
    }
    printRatio("first_paint", "median_ms", qf::bench::median(firstPaint),
               qf::bench::median(firstScreenFloor), "floor_ms", "goal_ms=2");

    std::vector<double> load;
    std::vector<double> loadFloor;
    std::vector<double> loadCpu;
    std::vector<double> loadFloorCpu;
    std::vector<double> longestStep;
    std::vector<double> longestStepCpu;
    std::vector<double> peak;
    std::vector<double> floorPeak;
    fullLoad(file);
    for (int i = 0; i < n; ++i) {
        floorPeak.push_back(peakGrowthMb([&] {
            const auto start = Clock::now();
            const double startCpu = processMs();
            readAndIndex(file, fileSize(file));
            loadFloor.push_back(msSince(start));
            loadFloorCpu.push_back(processMs() - startCpu);
        }));
        Load one;
        peak.push_back(peakGrowthMb([&] { one = fullLoad(file); }));
        load.push_back(one.ms);
        loadCpu.push_back(one.cpuMs);
        longestStep.push_back(one.longestStepMs);
        longestStepCpu.push_back(one.longestStepCpuMs);
    }
    printRatio("full_load", "median_ms", qf::bench::median(load), qf::bench::median(loadFloor),
               "floor_ms", "goal_ratio=1.2");
    printRatio("full_load_cpu", "median_ms", qf::bench::median(loadCpu),
               qf::bench::median(loadFloorCpu), "floor_ms", "");
    // The longest step of each run; the processor time beside it shows how much of it was the
    // program's own work rather than other programs holding the processor.
    std::printf("longest_step median_ms=%.2f max_ms=%.2f cpu_median_ms=%.2f cpu_max_ms=%.2f "
                "frame_ms=16.7 ratio=%.2f\n",
                qf::bench::median(longestStep),
                *std::max_element(longestStep.begin(), longestStep.end()),
                qf::bench::median(longestStepCpu),
                *std::max_element(longestStepCpu.begin(), longestStepCpu.end()),
                qf::bench::median(longestStep) / 16.7);
    const double budget = 1.1 * sizeMb + 40;
    std::printf("peak_memory median_mb=%.1f floor_mb=%.1f budget_mb=%.1f ratio=%.2f\n",
                qf::bench::median(peak), qf::bench::median(floorPeak), budget,
                qf::bench::median(peak) / budget);
    return 0;
}

class CommentHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override {
        const QByteArray bytes = text.toLatin1();
        const std::size_t start =
            qf::preview::commentStart({bytes.constData(), static_cast<std::size_t>(bytes.size())});
        if (start != std::string_view::npos)
            setFormat(static_cast<int>(start),
                      static_cast<int>(text.size() - static_cast<qsizetype>(start)),
                      QColor(0, 0, 255));
    }
};

// What Qt's own text view needs for the same screen: the file decoded, set, coloured, painted.
double plainTextEdit(const std::string& file) {
    QPlainTextEdit edit;
    edit.setReadOnly(true);
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.resize(336, 345);
    showExposed(edit);
    return qf::bench::medianMs(runs(file), [&] {
        QFile in(QString::fromLocal8Bit(file.c_str()));
        in.open(QIODevice::ReadOnly);
        edit.clear();
        edit.setPlainText(QString::fromLatin1(in.readAll()));
        CommentHighlighter highlighter(edit.document());
        edit.viewport()->repaint();
    });
}

int run(const qf::bench::Args& args) {
    if (args.empty() || (args.size() > 1 && args[0] != "--baseline"))
        return 2;
    const std::string file = args.back();
    if (args.size() == 1)
        return previewFigures(file);
    const long before = qf::bench::residentKb();
    const double ms = plainTextEdit(file);
    std::printf("added_rss_mb=%.1f\n",
                static_cast<double>(qf::bench::peakResidentKb() - before) / 1024.0);
    qf::bench::printMedian(ms);
    return 0;
}

const qf::bench::Registration registration{"preview", "[--baseline] FILE", run};

} // namespace
