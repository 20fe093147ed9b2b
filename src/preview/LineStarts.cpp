#include "preview/LineStarts.h"

#include <algorithm>

namespace qf::preview {

namespace {

// The first block of starts, and how the index grows: doubling costs nothing here, because
// the pages are moved rather than copied and those not yet written take no memory.
constexpr std::size_t kFirstBytes = 64 * 1024;

} // namespace

LineStarts::LineStarts(LineStarts&& other) noexcept
    : memory_(std::move(other.memory_)), count_(std::exchange(other.count_, 1)),
      highs_(std::move(other.highs_)) {
    other.highs_.clear();
}

LineStarts& LineStarts::operator=(LineStarts&& other) noexcept {
    memory_ = std::move(other.memory_);
    count_ = std::exchange(other.count_, 1);
    highs_ = std::move(other.highs_);
    other.highs_.clear();
    return *this;
}

std::size_t LineStarts::highPart(std::size_t line) const {
    if (highs_.empty())
        return 0;
    const auto after =
        std::upper_bound(highs_.begin(), highs_.end(), line,
                         [](std::size_t l, const auto& high) { return l < high.first; });
    return after == highs_.begin() ? 0 : std::prev(after)->second << 32;
}

void LineStarts::grow() {
    memory_.reserve(std::max(kFirstBytes, memory_.capacity() * 2));
}

std::size_t LineStarts::lineOf(std::size_t pos) const {
    // The answer lies in [first, last): line 0 starts at 0, at or before any position.
    std::size_t first = 0;
    std::size_t last = count_;
    while (last - first > 1) {
        const std::size_t middle = first + (last - first) / 2;
        if ((*this)[middle] <= pos)
            first = middle;
        else
            last = middle;
    }
    return first;
}

void LineStarts::releaseInto(host::PageRelease& release) {
    release.add(std::move(memory_));
    count_ = 1;
    highs_.clear();
}

} // namespace qf::preview
