#pragma once

#include "preview/PreviewText.h"

#include <string>

namespace qf::preview::test {

// Reads a regular file into a text at once, through the reader the pane loads with.
PreviewText loadText(const std::string& path);

} // namespace qf::preview::test
