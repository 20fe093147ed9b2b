// The mask set against the wildcard matcher: however the masks are answered, by the extension
// look-up or by the matcher, the count is what the matcher gives mask by mask, added up.
// Input: masks separated by ';', a NUL byte, the name (names never hold NUL); without a NUL
// the masks are matched against the whole input.
#include "FuzzCheck.h"
#include "host/MaskSet.h"
#include "host/Wildcard.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view masks = input.substr(0, nul);
    const std::string_view name = nul == std::string_view::npos ? input : input.substr(nul + 1);
    qf::host::MaskSet set;
    std::size_t expected = 0;
    for (std::size_t start = 0; start <= masks.size();) {
        const std::size_t end = std::min(masks.find(';', start), masks.size());
        const std::string_view mask = masks.substr(start, end - start);
        set.add(mask);
        expected += qf::host::Wildcard(mask).matches(name) ? 1u : 0u;
        start = end + 1;
    }
    qf::fuzz::check(set.count(name) == expected, "the mask set disagrees with the matcher");
    return 0;
}
