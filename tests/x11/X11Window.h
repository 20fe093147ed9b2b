#pragma once

#include <QMargins>
#include <QRect>
#include <QStringList>
#include <cstdint>
#include <vector>

class QWidget;

namespace qf::test {

// What a window manager and a taskbar read off one top-level window of ours, through the X11
// connection Qt holds. Atoms are given by name.
struct X11Window {
    bool mapped = false;
    QString wmName;  // WM_NAME
    QString netName; // _NET_WM_NAME
    std::uint32_t transientFor = 0;
    QStringList types;  // _NET_WM_WINDOW_TYPE, most specific first
    QStringList states; // _NET_WM_STATE
    std::vector<std::uint32_t> motifHints;
};

X11Window readX11Window(QWidget* window);
std::uint32_t x11Id(QWidget* window);

// Where the X server has a window: its client area in root coordinates, the frame the window
// manager says it put around it (_NET_FRAME_EXTENTS), and both together.
QRect clientOnScreen(QWidget* window);
QMargins frameExtents(QWidget* window);
QRect frameOnScreen(QWidget* window);

// What the window manager publishes on the root window: whether one runs, the window it made
// active, and its managed windows from bottom to top.
bool windowManagerRunning();
std::uint32_t activeX11Window();
std::vector<std::uint32_t> stackingOrder();

// The titles a taskbar shows for the program: its mapped top-level windows that neither skip
// the taskbar nor are transient for another window, and are normal windows.
QStringList taskbarEntries();

} // namespace qf::test
