#include "preview/LoadText.h"

#include "preview/PreviewFile.h"

namespace qf::preview::test {

PreviewText loadText(const std::string& path) {
    PreviewFile file(path);
    PreviewText text;
    while (!file.readInto(text, 1 << 20)) {
    }
    return text;
}

} // namespace qf::preview::test
