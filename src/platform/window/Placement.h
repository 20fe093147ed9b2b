#pragma once

class QRect;
class QWidget;

namespace qf::platform {

// Windows designed to open at the screen centre are centred at their first showing only;
// later showings leave them where they were.
class CentreOnFirstShow {
public:
    void apply(QWidget* window);

private:
    bool done_ = false;
};

// Centres a window about to be shown on over's frame, or on the screen's free area when over is
// nullptr. The window's frame is not known before the window manager maps it; it is taken to
// be the frame of the program's other decorated windows.
void centreOver(QWidget* window, const QWidget* over);

// Places a dialog at its designed outer frame: the frame's left and top, and the client area
// left inside a 4-pixel border and a 19-pixel caption. The window system adds its own frame
// around that client area.
void placeAtDesignFrame(QWidget* window, const QRect& outerFrame);

} // namespace qf::platform
