#pragma once

class QWidget;

namespace qf::platform {

// The program stands on the taskbar through one window at a time: the main window, or the
// splash in its place. Its dialogs and message boxes belong to whichever of the two is shown:
// transient for it, so the window manager keeps them in front of it, and off the taskbar.

// The program's shown window that is not a dialog, or nullptr before any is shown.
QWidget* shownOwnerWindow();

// From now on, each showing of dialog makes it belong to the window shown at that moment. With
// no such window (a box raised before the first window is up) the dialog keeps its own entry.
void belongToShownWindow(QWidget* dialog);

// The same for a dialog that belongs to one given window (the one the user acted in, which may
// be a dialog itself); with owner nullptr, as belongToShownWindow.
void belongToWindow(QWidget* dialog, QWidget* owner);

// Hands every shown dialog over to the window shown now; for the swap between the main window
// and the splash, where the dialogs stay open.
void followShownWindow();

} // namespace qf::platform
