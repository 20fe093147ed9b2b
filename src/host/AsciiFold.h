#pragma once

#include <string>

namespace qf::host {

// Names are byte strings in no known encoding, so letter case is folded for ASCII letters only:
// masks, the settings file's name and volume labels compare that way.
constexpr char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string foldedAscii(std::string text) {
    for (char& c : text)
        c = foldAscii(c);
    return text;
}

} // namespace qf::host
