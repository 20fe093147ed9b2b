/*
 * Fills and sorts NameList: append stores each name's bytes once and pushes its index into order_
 * as often as it is listed, and sortIgnoringCase moves only those indices, never bytes;
 * lessIgnoringCase gives the same order for one pair of names.
 */
#include "host/NameList.h"

#include "host/Wildcard.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace qf::host {

void NameList::append(std::string_view name, std::size_t times) {
    // starts_ holds one entry more than there are stored names, so the new name's index is
    // starts_.size() - 1; this keeps that index within uint32.
    if (starts_.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many names");
    const auto stored = static_cast<std::uint32_t>(starts_.size() - 1);
    bytes_.append(name);
    starts_.push_back(bytes_.size());
    for (std::size_t i = 0; i < times; ++i)
        order_.push_back(stored);
}

void NameList::sortIgnoringCase() {
    // Folding every name once and comparing the folded bytes is several times quicker on a big
    // directory than folding inside each comparison. Folding keeps every byte in its place, so
    // the folded copy shares the names' offsets.
    std::string folded(bytes_);
    std::transform(folded.begin(), folded.end(), folded.begin(), foldAscii);
    const std::size_t* starts = starts_.data();
    // Compares the shorter length with memcmp, then puts the shorter name first: "ab" comes before
    // "abc".
    const auto compare = [starts](const char* text, std::uint32_t a, std::uint32_t b) {
        const std::size_t lengthA = starts[a + 1] - starts[a];
        const std::size_t lengthB = starts[b + 1] - starts[b];
        const int order =
            std::memcmp(text + starts[a], text + starts[b], std::min(lengthA, lengthB));
        return order != 0 ? order : (lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0);
    };
    const char* keys = folded.data();
    const char* names = bytes_.data();
    // Names equal once folded are ordered by their raw bytes, so "ABC" comes before "abc".
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (const int order = compare(keys, a, b))
            return order < 0;
        return compare(names, a, b) < 0;
    });
}

std::vector<std::string> NameList::strings() const {
    return std::vector<std::string>(begin(), end());
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(foldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(foldAscii(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    // A shorter name wins before the raw tie-break, as in sortIgnoringCase, so both orders agree.
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

} // namespace qf::host
