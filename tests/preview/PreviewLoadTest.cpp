#include "preview/PreviewLoad.h"

#include "host/DriveCalls.h"
#include "preview/PreviewText.h"
#include "support/HungDrive.h"
#include "support/TempDir.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <thread>

using qf::preview::PreviewLoad;
using qf::preview::PreviewText;
using qf::test::holdsOpen;
using qf::test::HungDrive;

namespace {

class PreviewLoadTest : public qf::test::TempDirTest {};

// Wakes the thread that takes a load in, as the pane's event loop is woken. The drive's thread
// may still wake it after the load has gone, so it is shared with the wakes.
class Wakes : public std::enable_shared_from_this<Wakes> {
public:
    std::function<void()> wake() {
        return [self = shared_from_this()] {
            std::lock_guard held(self->lock_);
            ++self->count_;
            self->woken_.notify_all();
        };
    }
    // Waits until a wake has come since the last wait.
    void wait() {
        std::unique_lock held(lock_);
        woken_.wait(held, [this] { return count_ > seen_; });
        seen_ = count_;
    }

private:
    std::mutex lock_;
    std::condition_variable woken_;
    int count_ = 0;
    int seen_ = 0;
};

// When the pieces are taken in: as they come, or once every piece has been read, so that the
// reading finds them waiting and widens them itself.
enum class Taking { AsTheyCome, AfterTheReading };

PreviewText loadThroughTheDrive(const std::string& path, Taking taking = Taking::AsTheyCome) {
    PreviewLoad load = PreviewLoad::open(path, 64 * 1024, 0);
    PreviewText text;
    const auto wakes = std::make_shared<Wakes>();
    load.begin(text, wakes->wake());
    if (load.ended())
        return text;
    while (taking == Taking::AfterTheReading && qf::host::driveWorkOutstanding())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Taken in piece by piece, as the pane's steps do when their time is short.
    while (!load.takeIn(text, std::chrono::steady_clock::time_point{})) {
        if (!load.pieceReady())
            wakes->wait();
    }
    return text;
}

struct Kind {
    const char* name;
    std::string raw;
};

void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

std::string randomBytes(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Line breaks where the load cuts the file: at every 64 KiB a CR ends what came before, followed
// by an LF every other time, so that pairs and lone CRs both straddle the first read and the
// pieces.
std::string breaksAtEveryCut(std::size_t size) {
    std::string bytes(size, 'x');
    for (std::size_t cut = 64 * 1024; cut < size; cut += 64 * 1024) {
        bytes[cut - 1] = '\r';
        bytes[cut] = cut / (64 * 1024) % 2 ? '\n' : 'y';
    }
    return bytes;
}

// "x\r\n" over and over: as the pieces fall, each ends between a CR and its LF, and so do the
// pieces after one that gave its CR back to the next.
std::string pairsCutInTwo(std::size_t size) {
    std::string bytes;
    while (bytes.size() < size)
        bytes += "x\r\n";
    return bytes;
}

class EveryKindOfFile : public PreviewLoadTest, public ::testing::WithParamInterface<Kind> {};

} // namespace

// However a file's bytes fall into pieces, and whichever thread widens them, the text is the one
// the whole file makes.
TEST_P(EveryKindOfFile, LoadsAsTheWholeFileReadAtOnce) {
    writeFile("f", GetParam().raw);
    const PreviewText whole = PreviewText::fromBytes(GetParam().raw);
    for (const Taking taking : {Taking::AsTheyCome, Taking::AfterTheReading}) {
        const PreviewText text = loadThroughTheDrive(path("f"), taking);
        EXPECT_TRUE(text.text() == whole.text()) << static_cast<int>(taking);
        EXPECT_EQ(text.lineCount(), whole.lineCount()) << static_cast<int>(taking);
        EXPECT_EQ(text.longestLineLength(), whole.longestLineLength()) << static_cast<int>(taking);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKindOfFile,
                         ::testing::Values(Kind{"NulBytes", std::string((3 << 20) + 5, '\0')},
                                           Kind{"OneLine", std::string((3 << 20) + 5, '/')},
                                           Kind{"RandomBytes", randomBytes((3 << 20) + 5)},
                                           Kind{"BreaksAtEveryCut",
                                                breaksAtEveryCut((3 << 20) + 64 * 1024)},
                                           Kind{"CrAtTheEnd", std::string(1 << 20, 'c') + "\r"},
                                           Kind{"PairsCutInTwo", pairsCutInTwo(3 << 20)},
                                           Kind{"OnlyCrs", std::string((2 << 20) + 3, '\r')},
                                           Kind{"OnlyLfs", std::string((2 << 20) + 3, '\n')},
                                           Kind{"Empty", std::string()}),
                         [](const auto& row) { return row.param.name; });

// A load given up while its drive hangs is not waited for: its reads are dropped, and its file
// is closed on the drive's thread once the drive answers again.
TEST_F(PreviewLoadTest, AGivenUpLoadIsNotWaitedForAndClosesItsFileOnTheDrive) {
    writeFile("f.cs", std::string(4 << 20, 'a'));
    PreviewText text;
    {
        HungDrive hung(root());
        {
            PreviewLoad load = PreviewLoad::open(path("f.cs"), 64 * 1024, 0);
            load.begin(text,
                       std::make_shared<Wakes>()->wake()); // its read waits behind the hung call
            EXPECT_FALSE(load.takeIn(text, std::chrono::steady_clock::time_point::max()));
        }
        EXPECT_EQ(text.size(), 64u * 1024) << "nothing came after the first read";
        EXPECT_TRUE(holdsOpen(path("f.cs"))) << "the close waits for the drive";
    }
    while (holdsOpen(path("f.cs")))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
