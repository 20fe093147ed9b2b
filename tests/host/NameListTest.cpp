/*
 * Checks that NameList sorts its names in the same order that std::sort gives with
 * lessIgnoringCase, on hand-picked names and on random ones. Each name is appended with a count,
 * sortIgnoringCase reorders the entries, and strings() gives the names to compare against the
 * reference order.
 */
#include "host/NameList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using qf::host::lessIgnoringCase;
using qf::host::NameList;

namespace {

using Names = std::vector<std::string>;

// std::sort is not stable, so equality with the list's order holds only if lessIgnoringCase ranks
// any two distinct names, such as "A.cs" and "a.cs", one before the other.
Names sortedByTheRule(Names names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lessIgnoringCase(a, b); });
    return names;
}

NameList listOf(const Names& names) {
    NameList list;
    for (const auto& name : names)
        list.append(name, 1);
    return list;
}

} // namespace

TEST(NameList, SortsByTheListsOrder) {
    // In ASCII, '[' and '_' lie between 'Z' and 'a', so whether case is folded up or down decides
    // which side of the letters they land on.
    const Names names = {"b.cs", "A.cs", "a.cs", "B.CS", "_x",    "[x",    "Zeta",  "alpha", "ab",
                         "AB",   "aB",   "a",    "",     "a\xff", "A\xff", "a\x80", "Z",     "z"};
    NameList list = listOf(names);
    list.sortIgnoringCase();
    EXPECT_EQ(list.strings(), sortedByTheRule(names));
}

TEST(NameList, SortsManyRandomNamesByTheListsOrder) {
    // A fixed seed makes every run draw the same names; lengths of 0 to 5 give empty names and
    // many duplicates.
    std::mt19937 random(7);
    const std::string letters = "aAbBzZ09_.[\x7f\x80\xc3\xa9\xff";
    Names names;
    for (int i = 0; i < 3000; ++i) {
        std::string name;
        for (auto length = random() % 6; length > 0; --length)
            name += letters[random() % letters.size()];
        names.push_back(name);
    }
    NameList list = listOf(names);
    list.sortIgnoringCase();
    EXPECT_EQ(list.strings(), sortedByTheRule(names));
}

// size() and the iterators span three entries, while strings() repeats b.cs for its count of 2 and
// leaves out c.cs, whose count is 0.
TEST(NameList, ANameListedTwiceIsKeptOnceAndShownTwice) {
    NameList list;
    list.append("b.cs", 2);
    list.append("A.cs", 1);
    list.append("c.cs", 0);
    list.sortIgnoringCase();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.strings(), (Names{"A.cs", "b.cs", "b.cs"}));
    EXPECT_EQ(list[1], "b.cs");
    EXPECT_EQ(std::find(list.begin(), list.end(), "b.cs") - list.begin(), 1);
    EXPECT_EQ(list.end() - list.begin(), 3);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), lessIgnoringCase));
    EXPECT_TRUE(NameList().empty());
}
