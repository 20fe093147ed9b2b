#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace qf::platform {

// Paths and file contents stay byte strings; they become text only to be shown, and typed
// text becomes bytes only at the moment it is used as a path or written.
//
// A name (the bytes between two '/') that is valid UTF-8 throughout is shown as UTF-8; any
// other name is shown wholly as Windows-1252, one character per byte, the characters the
// preview shows for the same bytes: such names come from archives made on Windows. A name is
// never read partly one way and partly the other, so that within each way no two names show
// as the same text and the way back is never in doubt.
QString toDisplay(std::string_view bytes);

// Text the user typed, as UTF-8.
std::string fromTyped(const QString& text);

// Text the program showed from the bytes `shown`, perhaps edited since, back to bytes: each
// name is written back in the way its counterpart in `shown` was read, as far as its characters
// allow (else as typed), so text left as it was shown gives back exactly those bytes.
std::string fromShown(const QString& text, std::string_view shown);

} // namespace qf::platform
