#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace qf::platform {

// A window's frame kept in a file, so that a later run of the same program on the same machine
// can show it before it could draw it. What the frame was drawn from goes with it: facts (texts
// that must read the same, such as the program's build or the screen's scale) and files (whose
// state must not have changed since: fonts, their configuration).
struct FrameOrigin {
    std::vector<std::string> facts;
    std::vector<std::string> files;
};

// The frame kept at path when it was kept from these facts, none of its files has changed
// since, and it is deviceSize pixels large; else a null image, as for a file that is missing,
// unreadable, cut short or not a kept frame at all.
QImage readKeptFrame(const std::string& path, const std::vector<std::string>& facts,
                     QSize deviceSize);

// Keeps frame at path, with the files' present state, making the folder when it is missing. A
// frame kept before stays whole until the new one has taken its place. False when it could not
// be kept.
bool keepFrame(const std::string& path, const FrameOrigin& origin, const QImage& frame);

} // namespace qf::platform
