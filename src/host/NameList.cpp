#include "host/NameList.h"

#include "host/Wildcard.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace qf::host {

void NameList::append(std::string_view name, std::size_t times) {
    if (starts_.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many names");
    const auto stored = static_cast<std::uint32_t>(starts_.size() - 1);
    bytes_.append(name);
    starts_.push_back(bytes_.size());
    order_.insert(order_.end(), times, stored);
}

void NameList::sortIgnoringCase() {
    // Folding every name once and comparing the folded bytes is several times quicker on a big
    // directory than folding inside each comparison. Folding keeps every byte in its place, so
    // the folded copy shares the names' offsets.
    std::string folded(bytes_);
    std::transform(folded.begin(), folded.end(), folded.begin(), foldLetter);
    const std::string_view keys(folded);
    const std::string_view names(bytes_);
    const auto slice = [&](std::string_view text, std::uint32_t name) {
        return text.substr(starts_[name], starts_[name + 1] - starts_[name]);
    };
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (const int order = slice(keys, a).compare(slice(keys, b)))
            return order < 0;
        return slice(names, a) < slice(names, b);
    });
}

std::vector<std::string> NameList::strings() const {
    return std::vector<std::string>(begin(), end());
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(foldLetter(a[i]));
        const auto cb = static_cast<unsigned char>(foldLetter(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

} // namespace qf::host
