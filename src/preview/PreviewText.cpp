#include "preview/PreviewText.h"

#include "preview/PreviewFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace qf::preview {

namespace {

// Calls found with the offset of every CR and LF among the n bytes at p, in order. Sixteen
// bytes are compared at a time, so a text is scanned for both kinds of break in one pass at
// about the speed of a memchr for one.
template <class Found> void forEachBreakByte(const char* p, std::size_t n, Found&& found) {
    using Block = unsigned char __attribute__((vector_size(16)));
    constexpr auto cr = static_cast<unsigned char>('\r');
    constexpr auto lf = static_cast<unsigned char>('\n');
    std::size_t at = 0;
    for (; at + sizeof(Block) <= n; at += sizeof(Block)) {
        Block bytes;
        std::memcpy(&bytes, p + at, sizeof bytes);
        const auto hits = (bytes == cr) | (bytes == lf);
        std::uint64_t words[2];
        static_assert(sizeof hits == sizeof words);
        std::memcpy(words, &hits, sizeof words);
        for (std::size_t w = 0; w < 2; ++w) {
            // A hit is a byte of all ones; the lowest byte of a word is the first in the text.
            std::uint64_t word = words[w];
            if constexpr (std::endian::native == std::endian::big)
                word = __builtin_bswap64(word);
            while (word) {
                const auto lane = static_cast<std::size_t>(std::countr_zero(word)) / 8;
                found(at + 8 * w + lane);
                word &= ~(std::uint64_t{0xFF} << (8 * lane));
            }
        }
    }
    for (; at < n; ++at)
        if (p[at] == '\r' || p[at] == '\n')
            found(at);
}

} // namespace

PreviewText::PreviewText(PreviewText&& other) noexcept {
    *this = std::move(other);
}

// The moved-from text is left empty, with its one empty line.
PreviewText& PreviewText::operator=(PreviewText&& other) noexcept {
    memory_ = std::move(other.memory_);
    size_ = std::exchange(other.size_, 0);
    crWaits_ = std::exchange(other.crWaits_, false);
    lineStarts_ = std::move(other.lineStarts_);
    longestEnded_ = std::exchange(other.longestEnded_, 0);
    return *this;
}
PreviewText::~PreviewText() = default;

PreviewText PreviewText::fromBytes(std::string_view raw) {
    PreviewText text;
    text.append(raw);
    text.finish();
    return text;
}

PreviewText PreviewText::load(const std::string& path) {
    PreviewFile file(path);
    PreviewText text;
    while (!file.readInto(text, 1 << 20)) {
    }
    return text;
}

void PreviewText::reserve(std::size_t bytes) {
    memory_.reserve(bytes);
}

void PreviewText::makeRoom(std::size_t bytes) {
    if (bytes > memory_.capacity())
        memory_.reserve(std::max(bytes, memory_.capacity() + memory_.capacity() / 2));
}

char* PreviewText::appendSpace(std::size_t n) {
    // Room for the waiting CR and the new bytes. Lone line breaks grow the text further, which
    // takeRaw makes room for once it has counted them.
    const std::size_t waiting = crWaits_ ? 1 : 0;
    makeRoom(size_ + waiting + n);
    return bytes() + size_ + waiting;
}

void PreviewText::commitAppended(std::size_t n) {
    takeRaw(n, false);
}

void PreviewText::append(std::string_view raw) {
    char* into = appendSpace(raw.size());
    if (!raw.empty())
        std::memcpy(into, raw.data(), raw.size());
    commitAppended(raw.size());
}

void PreviewText::finish() {
    if (crWaits_)
        takeRaw(0, true);
}

// The raw bytes stand right after the text. Most files already have CR LF breaks, or none at
// all, and are only scanned; the others grow by one byte for each lone CR or LF, made room for
// in one pass from the back, so the bytes never need a second buffer.
void PreviewText::takeRaw(std::size_t n, bool atEnd) {
    const std::size_t length = (crWaits_ ? 1 : 0) + n;
    const char* raw = bytes() + size_;
    // Raw offsets at which a byte is inserted: a CR before a lone LF, an LF after a lone CR.
    std::vector<std::size_t> inserts;
    std::size_t lastStart = lineStarts_[lineStarts_.size() - 1];
    const auto lineBreakEndsAt = [&](std::size_t rawEnd) {
        const std::size_t start = size_ + rawEnd + inserts.size();
        longestEnded_ = std::max(longestEnded_, start - 2 - lastStart);
        lineStarts_.push_back(start);
        lastStart = start;
    };
    std::size_t pairedLf = length;
    bool crHeld = false;
    forEachBreakByte(raw, length, [&](std::size_t at) {
        if (raw[at] == '\n') {
            if (at == pairedLf)
                return;
            inserts.push_back(at);
            lineBreakEndsAt(at + 1);
        } else if (at + 1 < length) {
            if (raw[at + 1] == '\n') {
                pairedLf = at + 1;
                lineBreakEndsAt(at + 2);
            } else {
                inserts.push_back(at + 1);
                lineBreakEndsAt(at + 1);
            }
        } else if (atEnd) {
            inserts.push_back(at + 1);
            lineBreakEndsAt(at + 1);
        } else {
            crHeld = true;
        }
    });

    if (!inserts.empty()) {
        makeRoom(size_ + length + inserts.size());
        char* const widened = bytes() + size_;
        std::size_t segmentEnd = length;
        for (std::size_t j = inserts.size(); j-- > 0;) {
            const std::size_t at = inserts[j];
            const char inserted = at < length && widened[at] == '\n' ? '\r' : '\n';
            std::memmove(widened + at + j + 1, widened + at, segmentEnd - at);
            widened[at + j] = inserted;
            segmentEnd = at;
        }
    }
    size_ += length - (crHeld ? 1 : 0) + inserts.size();
    crWaits_ = crHeld;
}

std::size_t PreviewText::lineEnd(std::size_t line) const {
    return line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 2 : size_;
}

std::string_view PreviewText::line(std::size_t line) const {
    const std::size_t start = lineStarts_[line];
    return {bytes() + start, lineEnd(line) - start};
}

std::size_t PreviewText::longestLineLength() const {
    return std::max(longestEnded_, size_ - lineStarts_[lineStarts_.size() - 1]);
}

void PreviewText::releaseInto(host::PageRelease& release) {
    release.add(std::move(memory_));
    lineStarts_.releaseInto(release);
    *this = PreviewText();
}

} // namespace qf::preview
