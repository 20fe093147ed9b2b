#pragma once

class QWidget;

namespace qf::platform {

// Window-manager hints that Qt has no words for, written straight onto the X11 window. Each is
// a no-op on any other platform: a Wayland compositor never lets a client place or move itself
// anyway, and it takes the taskbar from the toplevels' parents.

// Borderless and fixed in place: Motif hints with no decorations and only the close and
// minimise functions, so the window manager offers neither move (Alt + drag) nor resize.
void forbidMoveAndResize(QWidget* window);

// Keeps the window off the taskbar and the pager. For a window about to be mapped (from its
// Show event): Qt merges the state into what it writes at the mapping, and the window manager
// drops it again when the window is hidden.
void skipTaskbar(QWidget* window);

// Writes WM_TRANSIENT_FOR of a mapped window from its QWindow's transient parent, which Qt
// itself writes only when it maps the window.
void updateTransientFor(QWidget* window);

} // namespace qf::platform
