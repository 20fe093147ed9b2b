#include "preview/WidenBreaks.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qf::preview {

namespace {

constexpr std::size_t kBlock = 64;

// One bit for each of the kBlock bytes at bytes, set for a CR or an LF, the first byte's lowest.
// Stretches without a break, most of a binary file or of a long line, cost a few instructions.
std::uint64_t breaksIn(const char* bytes) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t hits = 0;
    for (std::size_t lane = 0; lane < kBlock / 16; ++lane) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * lane));
        const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
        hits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(found))} << (16 * lane);
    }
    return hits;
#else
    std::uint64_t hits = 0;
    for (std::size_t i = 0; i < kBlock; ++i)
        hits |= std::uint64_t{bytes[i] == '\r' || bytes[i] == '\n'} << i;
    return hits;
#endif
}

} // namespace

Widened widenInPlace(char* at, std::size_t n, bool atEnd, std::vector<std::uint32_t>& starts) {
    starts.clear();
    // Raw offsets before which a byte is added: a CR before a lone LF, an LF after a lone CR.
    std::vector<std::uint32_t> inserts;
    bool crHeld = false;
    // The LF of a pair was counted with its CR.
    std::size_t pairEnd = 0;
    const auto lineAfter = [&](std::size_t rawEnd) {
        starts.push_back(static_cast<std::uint32_t>(rawEnd + inserts.size()));
    };
    const auto onBreak = [&](std::size_t i) {
        if (i < pairEnd)
            return;
        if (at[i] == '\n') {
            inserts.push_back(static_cast<std::uint32_t>(i));
            lineAfter(i + 1);
        } else if (i + 1 < n && at[i + 1] == '\n') {
            pairEnd = i + 2;
            lineAfter(i + 2);
        } else if (i + 1 < n || atEnd) {
            inserts.push_back(static_cast<std::uint32_t>(i + 1));
            lineAfter(i + 1);
        } else {
            crHeld = true;
        }
    };
    std::size_t block = 0;
    for (; block + kBlock <= n; block += kBlock)
        for (std::uint64_t hits = breaksIn(at + block); hits != 0; hits &= hits - 1)
            onBreak(block + static_cast<std::size_t>(std::countr_zero(hits)));
    for (std::size_t i = block; i < n; ++i)
        if (at[i] == '\r' || at[i] == '\n')
            onBreak(i);

    // From the back, each stretch moves by the bytes added before it, so none is overwritten
    // before it has moved.
    std::size_t end = n;
    for (std::size_t added = inserts.size(); added-- > 0;) {
        const std::size_t from = inserts[added];
        const char byte = from < n && at[from] == '\n' ? '\r' : '\n';
        std::memmove(at + from + added + 1, at + from, end - from);
        at[from + added] = byte;
        end = from;
    }
    return {n + inserts.size() - (crHeld ? 1 : 0), crHeld};
}

} // namespace qf::preview
