#pragma once

namespace qf::host {

// Windows-1252, the code page of the game's scripts and of the names in archives made on
// Windows: the one table from which both a previewed text and such a name are shown.

// The character a byte stands for. The five bytes the code page leaves undefined keep their own
// value (U+0081 ...), as the system's own conversion does, so no byte is ever lost when text is
// copied out or a name is typed back.
char16_t decodeWindows1252(unsigned char byte);

// The byte that stands for a character, or -1 for a character the code page lacks.
int encodeWindows1252(char16_t character);

// Whether the preview shows a byte as itself: NUL, the C0 controls other than TAB and the five
// undefined bytes have no glyph and are drawn as a placeholder instead, one per byte, so that
// positions in the view stay byte for byte.
bool hasWindows1252Glyph(unsigned char byte);

} // namespace qf::host
