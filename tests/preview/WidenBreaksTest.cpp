#include "preview/WidenBreaks.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using qf::preview::countBreaks;
using qf::preview::widenInPlace;

namespace {

// The bytes whose breaks are widened, said plainly: every CR LF, lone LF and lone CR becomes
// CR LF, and a line starts after each.
struct Expected {
    std::string text;
    std::vector<std::uint32_t> starts;
};

Expected widenedPlainly(const std::string& raw) {
    Expected e;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r' && raw[i] != '\n') {
            e.text += raw[i];
            continue;
        }
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            ++i;
        e.text += "\r\n";
        e.starts.push_back(static_cast<std::uint32_t>(e.text.size()));
    }
    return e;
}

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Breaks where the bytes are looked at 64 at a time: at the last byte of a block, the first of
// the next, a pair across the two.
std::string atBlockEdges(const std::string& breaks) {
    std::string bytes;
    for (int block = 0; block < 4; ++block)
        bytes += std::string(63 - breaks.size() / 2, 'x') + breaks + std::string(1, 'y');
    return bytes;
}

struct WidenCase {
    const char* name;
    std::string raw;
};

void PrintTo(const WidenCase& c, std::ostream* out) {
    *out << c.name;
}

class Widening : public ::testing::TestWithParam<WidenCase> {};

} // namespace

// In place, the text is the one the plain rule makes, and the count the thread reading a file
// makes beforehand is what the widening adds: were it not, the next piece would go to the wrong
// place.
TEST_P(Widening, InPlaceAsThePlainRuleAndCountedBeforehand) {
    const std::string& raw = GetParam().raw;
    const Expected expected = widenedPlainly(raw);
    std::vector<char> room(2 * raw.size() + 1, '?');
    std::copy(raw.begin(), raw.end(), room.begin());
    std::vector<std::uint32_t> starts;
    const auto widened = widenInPlace(room.data(), raw.size(), true, starts);
    EXPECT_FALSE(widened.crHeld);
    EXPECT_TRUE(std::string(room.data(), widened.size) == expected.text);
    EXPECT_EQ(starts, expected.starts);
    const auto counted = countBreaks(raw.data(), raw.size());
    EXPECT_EQ(counted.added, widened.size - raw.size());
    EXPECT_EQ(counted.lines, starts.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Widening,
    ::testing::Values(WidenCase{"Empty", ""},
                      WidenCase{"NoBreakLongerThanABlock", std::string(1000, 'x')},
                      WidenCase{"PairAcrossBlocks", atBlockEdges("\r\n")},
                      WidenCase{"LoneCrEndsABlock", atBlockEdges("\r")},
                      WidenCase{"LoneLfEndsABlock", atBlockEdges("\n")},
                      WidenCase{"LfCrAcrossBlocks", atBlockEdges("\n\r")},
                      WidenCase{"CrCrLfAcrossBlocks", atBlockEdges("\r\r\n")},
                      WidenCase{"OnlyCrs", std::string(200, '\r')},
                      WidenCase{"CrAtTheEnd", std::string(130, 'x') + "\r"},
                      WidenCase{"OnlyLfs", std::string(200, '\n')},
                      WidenCase{"OnlyPairs",
                                [] {
                                    std::string pairs;
                                    for (int i = 0; i < 100; ++i)
                                        pairs += "\r\n";
                                    return pairs;
                                }()},
                      WidenCase{"ClearStretchesBetweenBreaks",
                                std::string(700, 'x') + "\n" + std::string(300, 'y') + "\r" +
                                    std::string(64, 'z') + "\r\n" + std::string(129, 'w')},
                      WidenCase{"RandomBytes", randomBytes(64 * 1024 + 7, 1)},
                      WidenCase{"RandomBytesAgain", randomBytes(4096 + 33, 2)}),
    [](const auto& row) { return row.param.name; });

// A CR at the end waits for what follows it, unless the file ends there.
TEST(WideningAtTheEnd, ACrThatEndsTheBytesIsHeldUnlessTheFileEnds) {
    std::string raw = std::string(100, 'x') + "\r";
    std::vector<char> room(2 * raw.size());
    std::vector<std::uint32_t> starts;
    std::copy(raw.begin(), raw.end(), room.begin());
    const auto held = widenInPlace(room.data(), raw.size(), false, starts);
    EXPECT_TRUE(held.crHeld);
    EXPECT_EQ(held.size, 100u);
    EXPECT_TRUE(starts.empty());
    std::copy(raw.begin(), raw.end(), room.begin());
    const auto ended = widenInPlace(room.data(), raw.size(), true, starts);
    EXPECT_FALSE(ended.crHeld);
    EXPECT_EQ(std::string(room.data(), ended.size), std::string(100, 'x') + "\r\n");
    EXPECT_EQ(starts, std::vector<std::uint32_t>{102});
}
