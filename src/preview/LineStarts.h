#pragma once

#include "host/PageMemory.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qf::preview {

// Where each line of a text begins, in four bytes a line however long the text: the low 32 bits
// of every start are kept, and for each 4 GiB the starts pass into, the first line that does.
// The first line starts at 0 and is not stored.
class LineStarts {
public:
    LineStarts() = default;
    LineStarts(LineStarts&& other) noexcept;
    LineStarts& operator=(LineStarts&& other) noexcept;

    std::size_t size() const { return count_; }
    std::size_t operator[](std::size_t line) const {
        return line == 0 ? 0 : highPart(line) | lows()[line - 1];
    }
    // Adds the start of a next line, which lies after the last one. Raises std::bad_alloc.
    void push_back(std::size_t start) {
        if ((count_) * sizeof(std::uint32_t) > memory_.capacity())
            grow();
        if (const std::size_t high = start >> 32;
            high != (highs_.empty() ? 0 : highs_.back().second))
            highs_.emplace_back(count_, high);
        lows()[count_ - 1] = static_cast<std::uint32_t>(start);
        ++count_;
    }
    // The last line that starts at or before pos.
    std::size_t lineOf(std::size_t pos) const;
    // Leaves the first line alone, handing the memory of the others to release.
    void releaseInto(host::PageRelease& release);

private:
    std::uint32_t* lows() const { return static_cast<std::uint32_t*>(memory_.data()); }
    std::size_t highPart(std::size_t line) const;
    void grow();

    host::PageMemory memory_;
    std::size_t count_ = 1;
    // The first line of each higher part (start >> 32) the starts reach, with that part.
    std::vector<std::pair<std::size_t, std::size_t>> highs_;
};

} // namespace qf::preview
