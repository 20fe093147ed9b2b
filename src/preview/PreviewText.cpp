#include "preview/PreviewText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace qf::preview {

namespace {

// The offsets of the CRs and LFs among some bytes, in order. Sixteen bytes are compared at a
// time, so both kinds of break are found in one pass at about the speed of a memchr for one.
class BreakBytes {
public:
    BreakBytes(const char* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

    // The next CR or LF, or the length when none is left.
    std::size_t next() {
        while (hits_ == 0) {
            // Stretches without a break, most of a binary file or of a long line, are passed
            // several blocks at a time.
            while (block_ + kStride <= length_ && !anyBreakIn(block_))
                block_ += kStride;
            if (block_ >= length_)
                return length_;
            hits_ = hitsAt(block_);
            base_ = block_;
            block_ += kBlock;
        }
        const auto lane = static_cast<std::size_t>(std::countr_zero(hits_));
        hits_ &= hits_ - 1;
        return base_ + lane;
    }

private:
    static constexpr std::size_t kBlock = 16;
    static constexpr std::size_t kStride = 4 * kBlock;
    using Block = unsigned char __attribute__((vector_size(kBlock)));

    // The CRs and LFs of the block at at, a byte of all ones for each.
    Block breaksAt(std::size_t at) const {
        Block block;
        std::memcpy(&block, bytes_ + at, sizeof block);
        return (block == static_cast<unsigned char>('\r')) |
               (block == static_cast<unsigned char>('\n'));
    }

    // Whether any of the kStride bytes at at is a CR or an LF.
    bool anyBreakIn(std::size_t at) const {
        const Block any = breaksAt(at) | breaksAt(at + kBlock) | breaksAt(at + 2 * kBlock) |
                          breaksAt(at + 3 * kBlock);
        std::uint64_t words[2];
        static_assert(sizeof any == sizeof words);
        std::memcpy(words, &any, sizeof words);
        return (words[0] | words[1]) != 0;
    }

    // One bit for each of the kBlock bytes at at, set for a CR or an LF.
    std::uint32_t hitsAt(std::size_t at) const {
        if (length_ - at < kBlock) {
            std::uint32_t hits = 0;
            for (std::size_t i = 0; at + i < length_; ++i)
                if (bytes_[at + i] == '\r' || bytes_[at + i] == '\n')
                    hits |= 1u << i;
            return hits;
        }
        const Block matches = breaksAt(at);
        std::uint64_t words[2];
        static_assert(sizeof matches == sizeof words);
        std::memcpy(words, &matches, sizeof words);
        if ((words[0] | words[1]) == 0)
            return 0;
        return bitPerByte(words[0]) | bitPerByte(words[1]) << 8;
    }

    // The top bits of a word's bytes, the first byte's lowest: a match is a byte of all ones.
    static std::uint32_t bitPerByte(std::uint64_t word) {
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        return static_cast<std::uint32_t>(((word & 0x8080808080808080u) * 0x0002040810204081u) >>
                                          56);
    }

    const char* bytes_;
    std::size_t length_;
    std::size_t block_ = 0;
    std::size_t base_ = 0;
    std::uint32_t hits_ = 0;
};

// CRs and LFs found before, handed out as BreakBytes finds them.
class ListedBreaks {
public:
    // breaks lie among bytes whose first is raw's byte base.
    ListedBreaks(std::span<const std::uint32_t> breaks, std::size_t base, std::size_t length)
        : next_(breaks.begin()), end_(breaks.end()), base_(base), length_(length) {}

    std::size_t next() { return next_ == end_ ? length_ : *next_++ - base_; }

private:
    std::span<const std::uint32_t>::iterator next_;
    std::span<const std::uint32_t>::iterator end_;
    std::size_t base_;
    std::size_t length_;
};

} // namespace

void findBreaks(std::string_view raw, std::vector<std::uint32_t>& breaks) {
    breaks.clear();
    BreakBytes found(raw.data(), raw.size());
    for (std::size_t at = found.next(); at < raw.size(); at = found.next())
        breaks.push_back(static_cast<std::uint32_t>(at));
}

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

void PreviewText::reserve(std::size_t bytes) {
    memory_.reserve(bytes);
}

void PreviewText::makeRoom(std::size_t bytes) {
    if (bytes > memory_.capacity())
        memory_.reserve(std::max(bytes, memory_.capacity() + memory_.capacity() / 2));
}

void PreviewText::append(std::string_view raw) {
    take(raw, false, BreakBytes(raw.data(), raw.size()));
}

void PreviewText::append(std::string_view raw, std::span<const std::uint32_t> breaks,
                         std::size_t base) {
    take(raw, false, ListedBreaks(breaks, base, raw.size()));
}

void PreviewText::finish() {
    if (crWaits_)
        take({}, true, BreakBytes(nullptr, 0));
}

// The raw bytes go to the end of the text in one pass over them: their line breaks are found
// and indexed, then they are copied in stretches, with a byte added after each lone CR and
// before each lone LF. Most files already have CR LF breaks, or none at all, and are copied
// whole. A CR that ends the bytes waits in the text's buffer, not yet counted, until the next
// bytes tell whether an LF follows it.
template <typename Breaks> void PreviewText::take(std::string_view raw, bool atEnd, Breaks breaks) {
    const std::size_t n = raw.size();
    // Raw offsets at which a byte is added: a CR before a lone LF, an LF after a lone CR.
    std::vector<std::size_t> inserts;
    // Where the first raw byte goes: after the waiting CR, and after the LF that a lone one
    // gets.
    std::size_t shift = 0;
    std::size_t lastStart = lineStarts_[lineStarts_.size() - 1];
    // A line begins after a break that ends at rawEnd, moved by the bytes added before it.
    const auto lineAfter = [&](std::size_t rawEnd) {
        const std::size_t start = size_ + shift + rawEnd + inserts.size();
        longestEnded_ = std::max(longestEnded_, start - 2 - lastStart);
        lineStarts_.push_back(start);
        lastStart = start;
    };
    std::size_t at = breaks.next();
    if (crWaits_) {
        if (n > 0 && raw[0] == '\n') {
            shift = 1;
            at = breaks.next(); // the LF of the pair
            lineAfter(1);
        } else if (n > 0 || atEnd) {
            shift = 2;
            lineAfter(0);
        } else {
            return;
        }
    }
    bool crHeld = false;
    for (; at < n; at = breaks.next()) {
        std::size_t rawEnd = at + 1;
        if (raw[at] == '\n') {
            inserts.push_back(at);
        } else if (at + 1 < n && raw[at + 1] == '\n') {
            breaks.next(); // the LF of the pair
            rawEnd = at + 2;
        } else if (at + 1 < n || atEnd) {
            inserts.push_back(at + 1);
        } else {
            crHeld = true;
            break;
        }
        lineAfter(rawEnd);
    }

    makeRoom(size_ + shift + n + inserts.size());
    char* out = bytes() + size_;
    if (shift == 2)
        out[1] = '\n';
    out += shift;
    std::size_t from = 0;
    for (const std::size_t added : inserts) {
        std::memcpy(out, raw.data() + from, added - from);
        out += added - from;
        *out++ = added < n && raw[added] == '\n' ? '\r' : '\n';
        from = added;
    }
    if (n > from)
        std::memcpy(out, raw.data() + from, n - from);
    size_ += shift + n + inserts.size() - (crHeld ? 1 : 0);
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
