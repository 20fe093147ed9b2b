#include "host/MaskSet.h"

#include "host/Wildcard.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

using qf::host::MaskSet;
using qf::host::Wildcard;

namespace {

MaskSet setOf(const std::vector<std::string>& masks) {
    MaskSet set;
    for (const auto& mask : masks)
        set.add(mask);
    return set;
}

// Masks whose form is close to "*.ext" without being it, and ones that are it with odd bytes.
const std::vector<std::string> kMasks = {
    "*.cs",   "*.CS",   "*.c*",    "*.",     "*.CS ",      "a*.cs",         "*.vol",
    "*.VoL",  "*.?s",   "*",       "*.*",    "*.tar.gz",   "*..",           "**.cs",
    "*.c?",   ".cs",    "*.cs*",   " *.cs",  "*.\xc3\xa9", "*.\xc3\x89",    "*.\xff",
    "*.\xc3", "*.\xa9", "*.\xc3*", "*.cs\n", "?*.cs",      "*.\xe2\x82\xac"};

const std::vector<std::string> kNames = {
    "a.cs",        "A.CS",       "a.Cs",        ".cs",         "a.cs ",          "a.CS ",
    "a.c",         "a.",         "a..",         "a",           "abc.cs",         "b.cs",
    "x.tar.gz",    "x.gz",       "a.vol",       "A.VOL",       "a.vol.cs",       "a.cs.bak",
    "a.csx",       "a.ss",       "..cs",        "a.c.s",       "tab\t.cs",       "a.cs\n",
    " a.cs",       "a.\xc3\xa9", "a.\xc3\x89",  "a.\xff",      "a.\xc3",         "\xc3.cs",
    "\xc3\xa9.cs", "a.\xa9",     "a.\xc3\xa9x", "\xe2\x82.cs", "a.\xe2\x82\xac", "a.\xe2\x82"};

std::size_t wildcardCount(const std::vector<std::string>& masks, const std::string& name) {
    std::size_t count = 0;
    for (const auto& mask : masks)
        count += Wildcard(mask).matches(name) ? 1u : 0u;
    return count;
}

} // namespace

// Whatever the masks, the set answers what the wildcard matcher answers mask by mask, added
// up: every mask alone, every pair (a mask twice among them) and the whole table at once.
TEST(MaskSet, CountsWhatTheWildcardMatcherCounts) {
    std::vector<std::vector<std::string>> lists{kMasks};
    for (std::size_t i = 0; i < kMasks.size(); ++i)
        for (std::size_t j = i; j < kMasks.size(); ++j)
            lists.push_back({kMasks[i], kMasks[j]});
    for (const auto& masks : lists) {
        const MaskSet set = setOf(masks);
        for (const auto& name : kNames)
            ASSERT_EQ(set.count(name), wildcardCount(masks, name))
                << "name '" << name << "' masks '" << masks.front() << "' ... (" << masks.size()
                << ")";
    }
}

TEST(MaskSet, ExtensionMasksByTheirOwnRules) {
    const std::vector<std::tuple<std::vector<std::string>, std::string, std::size_t>> cases = {
        {{"*.cs", "*.CS"}, "a.cs", 2}, // the same mask twice lists a name twice
        {{"*.cs", "*.CS", "*.vol"}, "B.Cs", 2},
        {{"*.CS "}, "a.cs ", 1}, // the blank is part of the extension
        {{"*.CS "}, "a.cs", 0},
        {{"*."}, "a.", 1},
        {{"*."}, "a", 0},
        {{"*.cs"}, ".cs", 1},
        {{"*.cs"}, "a.cs.bak", 0},
        {{"*.c*"}, "a.cs.bak", 1},
        {{"*.\xc3\x89"}, "a.\xc3\xa9", 0}, // only ASCII letters are folded
        {{"*.\xc3\xa9"}, "a.\xc3\xa9", 1},
        {{"*.\xff"}, "a.\xff", 1}, // bytes that are not UTF-8 match themselves
        {{"*.tar.gz", "*.gz"}, "x.TAR.GZ", 2},
        {{}, "a.cs", 0},
    };
    for (const auto& [masks, name, expected] : cases)
        EXPECT_EQ(setOf(masks).count(name), expected) << "name '" << name << "'";
    EXPECT_TRUE(MaskSet().empty());
    EXPECT_FALSE(setOf({"*.cs"}).empty());
    EXPECT_FALSE(setOf({"a?"}).empty());
}

TEST(MaskSet, AnExtensionLongerThanAnyNameStillMatchesAsWritten) {
    const std::string extension(300, 'x');
    const MaskSet set = setOf({"*." + extension});
    EXPECT_EQ(set.count("a." + extension), 1u);
    EXPECT_EQ(set.count("a." + extension.substr(1)), 0u);
    EXPECT_EQ(set.count("a.X" + extension.substr(1)), 1u);
}
