#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qf::preview {

// Raw bytes at the end of a text once their line breaks have become CR LF where they lie.
struct Widened {
    // The text the raw bytes became, a CR held at their end left out.
    std::size_t size = 0;
    // The raw bytes end in a CR whose line break the bytes after them decide; it stands at size.
    bool crHeld = false;
};

// Turns every line break among the n raw bytes at at (CR LF, a lone LF or a lone CR) into CR LF
// where they lie, a byte added before each lone LF and after each lone CR; room for 2 n bytes
// must follow at. A CR that ends them is held, unless atEnd, when it is a lone break too. starts
// gets the start of every line that begins in them, counted from at, so the bytes must become
// less than 4 GiB.
Widened widenInPlace(char* at, std::size_t n, bool atEnd, std::vector<std::uint32_t>& starts);

// What widenInPlace makes of raw bytes at the end of a file (or before a byte that is not an
// LF): the lines that start in them and the bytes it adds.
struct BreakCount {
    std::size_t lines = 0;
    std::size_t added = 0;
};

// Counts the breaks among the n raw bytes at at, a CR that ends them being a lone break, at
// about the speed they are read: the thread reading a file learns where the next piece goes,
// and whether a piece needs widening at all, before the one before it has been widened.
BreakCount countBreaks(const char* at, std::size_t n);

} // namespace qf::preview
