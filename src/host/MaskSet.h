#pragma once

#include "host/Wildcard.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qf::host {

// The masks that one directory is read with, asked together how many of them a name matches,
// each mask counting as often as it was given. A mask "*." followed by text without '*', '?'
// or '.' matches exactly the names whose text after their last '.' is that text, ASCII letters
// folded, so all such masks are answered by one look-up of that text, however many there are;
// every other mask goes through the wildcard matcher.
class MaskSet {
public:
    void add(std::string_view mask);
    bool empty() const;
    std::size_t count(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    // Folded extension, without its dot: how many masks ask for it.
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> extensions_;
    std::size_t longestExtension_ = 0;
    std::vector<Wildcard> others_;
};

} // namespace qf::host
