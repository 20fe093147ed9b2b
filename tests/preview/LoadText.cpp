/*
 * Reads the file in pieces of up to 1 MiB until one is marked last, appending each, then finishes
 * the text.
 */
#include "preview/LoadText.h"

#include "preview/PreviewFile.h"

namespace qf::preview::test {

PreviewText loadText(const std::string& path) {
    PreviewFile file(path);
    PreviewText text;
    FilePiece piece;
    do {
        file.readPiece(piece, 1 << 20);
        text.append(piece.view());
    } while (!piece.last);
    text.finish();
    return text;
}

} // namespace qf::preview::test
