#include "host/MaskSet.h"

#include "host/Wildcard.h"

#include <algorithm>

namespace qf::host {

namespace {

// The text of a mask "*.text" whose text holds no '*', '?' or '.', or false for any other
// mask. Such a mask matches a name exactly when the name ends in ".text": the star reaches the
// dot wherever it is, since a dot is never inside a character, and the text then has to run
// to the end. The text has no dot, so that dot is the name's last one.
bool extensionOf(std::string_view mask, std::string_view& text) {
    if (mask.size() < 2 || mask[0] != '*' || mask[1] != '.')
        return false;
    text = mask.substr(2);
    return text.find_first_of("*?.") == std::string_view::npos;
}

} // namespace

void MaskSet::add(std::string_view mask) {
    std::string_view text;
    if (!extensionOf(mask, text)) {
        others_.emplace_back(mask);
        return;
    }
    std::string key(text);
    for (char& c : key)
        c = foldAscii(c);
    longestExtension_ = std::max(longestExtension_, key.size());
    ++extensions_[std::move(key)];
}

bool MaskSet::empty() const {
    return extensions_.empty() && others_.empty();
}

std::size_t MaskSet::count(std::string_view name) const {
    std::size_t matched = 0;
    if (!extensions_.empty()) {
        const std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos && name.size() - dot - 1 <= longestExtension_) {
            // A file name is at most 255 bytes, so its extension folds on the stack.
            char onStack[256];
            std::string onHeap;
            const std::string_view text = name.substr(dot + 1);
            char* folded = onStack;
            if (text.size() > sizeof onStack) {
                onHeap.resize(text.size());
                folded = onHeap.data();
            }
            std::transform(text.begin(), text.end(), folded, foldAscii);
            const auto found = extensions_.find(std::string_view(folded, text.size()));
            if (found != extensions_.end())
                matched = found->second;
        }
    }
    for (const Wildcard& mask : others_)
        matched += mask.matches(name) ? 1u : 0u;
    return matched;
}

} // namespace qf::host
