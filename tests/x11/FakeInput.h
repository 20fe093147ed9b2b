#pragma once

#include <QPoint>
#include <cstdint>

namespace qf::test {

// A user's hand on the X server: XTest input, which the server handles like a real mouse and
// keyboard (the window manager sees it first, the focus and the pointer decide who gets it).
// Points are global (screen) coordinates. Each call returns once the server has taken the input;
// the program still has to read it from its connection.

void fakeMoveTo(QPoint global);
void fakeButton(bool down);
void fakeClick(QPoint global);
// Press and release of the key that types keysym (an X keysym, as XK_Return).
void fakeKey(std::uint32_t keysym);

} // namespace qf::test
