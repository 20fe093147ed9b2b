#include "preview/LoadText.h"

#include "preview/PreviewFile.h"

namespace qf::preview::test {

PreviewText loadText(const std::string& path) {
    PreviewFile file(path);
    PreviewText text;
    for (;;) {
        const FilePiece piece = file.readPiece(1 << 20);
        text.append(piece.view());
        if (piece.last)
            break;
    }
    text.finish();
    return text;
}

} // namespace qf::preview::test
