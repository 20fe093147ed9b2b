#pragma once

namespace qf::preview {

class PreviewEdit;

// What a screen reader learns of the preview pane: a read-only multi-line text with its caret,
// its selection, text by character, word, line, and the colour of each stretch (comments are
// blue), kept up to date as a new preview comes in and the caret moves.

// Lets QAccessible build the pane's interface; the pane calls it once it exists.
void installPreviewEditAccessibility();

// The pane shows a new text (a preview, or nothing after a clear).
void announceNewText(PreviewEdit* pane);
// The caret moved, or the selection changed with it.
void announceCaret(PreviewEdit* pane);

} // namespace qf::preview
