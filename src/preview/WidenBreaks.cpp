#include "preview/WidenBreaks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qf::preview {

namespace {

constexpr std::size_t kBlock = 64;
// Blocks without a break in a row after which a stretch is likely: in random bytes, where a
// block holds no CR nor LF three times in five, a run of four is rare.
constexpr std::size_t kClearRun = 4;

// The CRs and the LFs of a block of bytes, a bit for each byte, the first byte's lowest.
struct Breaks {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
};

// The breaks of the length bytes at bytes, kBlock at most.
Breaks breaksInPart(const char* bytes, std::size_t length) {
    Breaks found;
    for (std::size_t i = 0; i < length; ++i) {
        found.cr |= std::uint64_t{bytes[i] == '\r'} << i;
        found.lf |= std::uint64_t{bytes[i] == '\n'} << i;
    }
    return found;
}

#if defined(__x86_64__)
// The bytes of four 16-byte lanes that match as bits, the first lane's lowest.
inline std::uint64_t bitsOf(__m128i a, __m128i b, __m128i c, __m128i d) {
    const auto bits = [](__m128i lane) {
        return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(lane))};
    };
    return bits(a) | bits(b) << 16 | bits(c) << 32 | bits(d) << 48;
}
#endif

// The breaks of the kBlock bytes at bytes.
inline Breaks breaksInBlock(const char* bytes) {
#if defined(__x86_64__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const auto lane = [&](int i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes) + i);
    };
    const __m128i a = lane(0);
    const __m128i b = lane(1);
    const __m128i c = lane(2);
    const __m128i d = lane(3);
    return {bitsOf(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(c, cr),
                   _mm_cmpeq_epi8(d, cr)),
            bitsOf(_mm_cmpeq_epi8(a, lf), _mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(c, lf),
                   _mm_cmpeq_epi8(d, lf))};
#else
    return breaksInPart(bytes, kBlock);
#endif
}

// A block's breaks told apart, each marked on its last raw byte: the LF of a pair, a lone LF or
// a lone CR. A line starts after each mark; a lone one adds a byte.
struct Marks {
    std::uint64_t pairLf = 0;
    std::uint64_t lone = 0;
    std::uint64_t loneCr = 0;
};

// lfNext: the byte after the block is an LF; pairGoesOn: the last byte of the block before was
// the CR of a pair, and tells the next block whether its own was.
inline Marks marksOf(Breaks found, std::uint64_t lfNext, std::uint64_t& pairGoesOn) {
    const std::uint64_t pairCr = found.cr & ((found.lf >> 1) | (lfNext << 63));
    Marks marks;
    marks.pairLf = (pairCr << 1) | pairGoesOn;
    pairGoesOn = pairCr >> 63;
    marks.loneCr = found.cr & ~pairCr;
    marks.lone = (found.lf & ~marks.pairLf) | marks.loneCr;
    return marks;
}

// The breaks of the n bytes at at, each block's masks found by breaksOf.
template <Breaks (*breaksOf)(const char*)>
[[gnu::always_inline]] inline BreakCount countWith(const char* at, std::size_t n) {
    BreakCount count;
    std::uint64_t pairGoesOn = 0;
    const auto add = [&](Marks marks) {
        count.lines += static_cast<std::size_t>(std::popcount(marks.lone | marks.pairLf));
        count.added += static_cast<std::size_t>(std::popcount(marks.lone));
    };
    std::size_t block = 0;
    for (; block + kBlock <= n; block += kBlock) {
        // Without a branch on whether the block holds a break, which in random bytes goes
        // either way.
        const std::uint64_t lfNext = block + kBlock < n && at[block + kBlock] == '\n';
        add(marksOf(breaksOf(at + block), lfNext, pairGoesOn));
    }
    if (block < n)
        add(marksOf(breaksInPart(at + block, n - block), 0, pairGoesOn));
    return count;
}

BreakCount countNarrow(const char* at, std::size_t n) {
    return countWith<breaksInBlock>(at, n);
}

// The first whole block from block on that holds a CR or an LF, or the first that is not whole.
template <Breaks (*breaksOf)(const char*)>
[[gnu::always_inline]] inline std::size_t passClearWith(const char* bytes, std::size_t block,
                                                        std::size_t length) {
    for (; block + kBlock <= length; block += kBlock) {
        const Breaks found = breaksOf(bytes + block);
        if ((found.cr | found.lf) != 0)
            break;
    }
    return block;
}

std::size_t passClearNarrow(const char* bytes, std::size_t block, std::size_t length) {
    return passClearWith<breaksInBlock>(bytes, block, length);
}

#if defined(__x86_64__)
// The same, twice as wide where the processor allows.
[[gnu::target("avx2,popcnt")]] inline Breaks breaksInBlockWide(const char* bytes) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + kBlock / 2));
    // Each half's bytes as bits, the low half's lowest (a lambda would not have the target).
    const auto lowCr = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, cr)));
    const auto highCr = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, cr)));
    const auto lowLf = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lf)));
    const auto highLf = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf)));
    return {lowCr | std::uint64_t{highCr} << 32, lowLf | std::uint64_t{highLf} << 32};
}

[[gnu::target("avx2,popcnt")]] BreakCount countWide(const char* at, std::size_t n) {
    return countWith<breaksInBlockWide>(at, n);
}

[[gnu::target("avx2,popcnt")]] std::size_t passClearWide(const char* bytes, std::size_t block,
                                                         std::size_t length) {
    return passClearWith<breaksInBlockWide>(bytes, block, length);
}
#endif

const bool wide = [] {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}();

std::size_t passClear(const char* bytes, std::size_t block, std::size_t length) {
#if defined(__x86_64__)
    if (wide)
        return passClearWide(bytes, block, length);
#endif
    return passClearNarrow(bytes, block, length);
}

// Copies width bytes (8 or 16) from one place to another, the load before the store.
template <std::size_t width> inline void copyAcross(const char* from, char* to) {
    char chunk[width];
    std::memcpy(chunk, from, width);
    std::memcpy(to, chunk, width);
}

// Moves the length bytes at bytes up by distance. Most stretches between lone breaks are short,
// so they are moved inline, from their back and a chunk at a time; the front chunk is loaded
// before anything is stored and stored last, over bytes already moved, so that no byte is
// moved alone.
inline void moveUp(char* bytes, std::size_t length, std::size_t distance) {
    constexpr std::size_t kChunk = 16;
    constexpr std::size_t kInline = 32 * kChunk;
    if (length > kInline) {
        std::memmove(bytes + distance, bytes, length);
    } else if (length >= kChunk) {
        char front[kChunk];
        std::memcpy(front, bytes, kChunk);
        for (std::size_t back = length; back >= kChunk; back -= kChunk)
            copyAcross<kChunk>(bytes + back - kChunk, bytes + back - kChunk + distance);
        std::memcpy(bytes + distance, front, kChunk);
    } else if (length >= kChunk / 2) {
        char front[kChunk / 2];
        std::memcpy(front, bytes, kChunk / 2);
        copyAcross<kChunk / 2>(bytes + length - kChunk / 2, bytes + length - kChunk / 2 + distance);
        std::memcpy(bytes + distance, front, kChunk / 2);
    } else {
        for (std::size_t i = length; i-- > 0;)
            bytes[i + distance] = bytes[i];
    }
}

} // namespace

BreakCount countBreaks(const char* at, std::size_t n) {
#if defined(__x86_64__)
    if (wide)
        return countWide(at, n);
#endif
    return countNarrow(at, n);
}

// Each block's breaks are told apart by their masks, so that the bytes of a binary file, where
// breaks fall at random, cost no mispredicted branch each.
Widened widenInPlace(char* at, std::size_t n, bool atEnd, std::vector<std::uint32_t>& starts) {
    starts.clear();
    // A CR that ends the bytes is left as it is, to be widened again with what follows.
    const bool crHeld = n > 0 && !atEnd && at[n - 1] == '\r';
    const std::size_t length = n - (crHeld ? 1 : 0);
    // Raw offsets before which a byte is added: a CR before a lone LF, an LF after a lone CR.
    std::vector<std::uint32_t> inserts;
    std::size_t added = 0;
    std::uint64_t pairGoesOn = 0;
    // Blocks without a break in a row: past a few, the next are passed at the widest.
    std::size_t clear = 0;
    for (std::size_t block = 0; block < length; block += kBlock) {
        const std::size_t size = std::min(kBlock, length - block);
        const Breaks found =
            size == kBlock ? breaksInBlock(at + block) : breaksInPart(at + block, size);
        clear = (found.cr | found.lf | pairGoesOn) == 0 ? clear + 1 : 0;
        if (clear >= kClearRun) {
            block = passClear(at, block + kBlock, length) - kBlock;
            continue;
        }
        // Room for as many as the block's bytes, written whether a break adds one or not.
        if (inserts.size() < added + kBlock)
            inserts.resize(2 * (added + kBlock));
        const std::uint64_t lfNext = block + kBlock < length && at[block + kBlock] == '\n';
        const Marks marks = marksOf(found, lfNext, pairGoesOn);
        for (std::uint64_t each = marks.lone | marks.pairLf; each != 0; each &= each - 1) {
            const auto mark = static_cast<unsigned>(std::countr_zero(each));
            const std::size_t raw = block + mark;
            inserts[added] = static_cast<std::uint32_t>(raw + ((marks.loneCr >> mark) & 1));
            added += (marks.lone >> mark) & 1;
            starts.push_back(static_cast<std::uint32_t>(raw + 1 + added));
        }
    }

    // From the back, each stretch moves by the bytes added before it, so none is overwritten
    // before it has moved.
    std::size_t end = n;
    for (std::size_t i = added; i-- > 0;) {
        const std::size_t from = inserts[i];
        const char byte = from < n && at[from] == '\n' ? '\r' : '\n';
        moveUp(at + from, end - from, i + 1);
        at[from + i] = byte;
        end = from;
    }
    return {length + added, crHeld};
}

} // namespace qf::preview
