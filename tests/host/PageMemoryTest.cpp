/*
 * Checks PageMemory, a block sized in whole pages that reserve grows and shrink cuts from the
 * back. It also checks PageRelease, which takes such blocks and hands their pages back a bounded
 * amount per call.
 */
#include "host/PageMemory.h"

#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

using qf::host::PageMemory;
using qf::host::PageRelease;

namespace {

// Capacities are whole pages, so every expected size is written in this unit.
const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

char* bytesOf(const PageMemory& memory) {
    return static_cast<char*>(memory.data());
}

} // namespace

TEST(PageMemory, GrowingKeepsWhatWasWrittenAndShrinkingKeepsTheFront) {
    PageMemory memory;
    EXPECT_EQ(memory.capacity(), 0u);
    memory.reserve(10);
    ASSERT_EQ(memory.capacity(), kPage);
    std::memset(bytesOf(memory), 'a', kPage);

    // Grown far beyond its first place, so that it may well have moved.
    memory.reserve(64 * kPage + 1);
    // 64 pages and one byte round up to 65 pages.
    EXPECT_EQ(memory.capacity(), 65 * kPage);
    for (std::size_t i = 0; i < kPage; ++i)
        ASSERT_EQ(bytesOf(memory)[i], 'a') << i;
    EXPECT_EQ(bytesOf(memory)[64 * kPage], 0) << "new room starts as zeros";
    memory.reserve(kPage); // never shrinks
    EXPECT_EQ(memory.capacity(), 65 * kPage);

    // Cutting 60 pages and one byte removes 60 whole pages of the 65, leaving 5; true means some
    // capacity remains.
    EXPECT_TRUE(memory.shrink(60 * kPage + 1)); // whole pages only
    EXPECT_EQ(memory.capacity(), 5 * kPage);
    EXPECT_EQ(bytesOf(memory)[kPage - 1], 'a');
    EXPECT_FALSE(memory.shrink(5 * kPage));
    EXPECT_EQ(memory.capacity(), 0u);
    EXPECT_EQ(memory.data(), nullptr);
}

TEST(PageMemory, ReleaseHandsEverythingBackAPieceAtATime) {
    PageRelease release;
    EXPECT_FALSE(release.releaseSome(kPage));
    for (const std::size_t pages : {std::size_t{3}, std::size_t{1}, std::size_t{8}}) {
        PageMemory memory;
        memory.reserve(pages * kPage);
        std::memset(memory.data(), 'x', memory.capacity());
        release.add(std::move(memory));
    }
    release.add(PageMemory()); // nothing to hand back
    int steps = 0;
    while (release.releaseSome(2 * kPage))
        ++steps;
    // Twelve pages, two at a time.
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(release.empty());
}
