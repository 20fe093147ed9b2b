#pragma once

#include <QImage>
#include <string>
#include <vector>

class TForm3;

namespace qf::forms {

// The splash's finished frame as this machine drew it at an earlier start, kept in the user's
// cache folder: the start shows it at once, before Qt's fonts are ready, and the splash's
// elements, made right after, draw the same pixels over it.

struct SplashFrame {
    // Null when no frame was kept from what the splash is drawn from now.
    QImage kept;
    // What it is drawn from now: the program's build, Qt, the window system, the screen's
    // scale, the style, the palette, the texts, and the environment's say on scale and fonts;
    // the font files and their configuration are looked at apart.
    std::vector<std::string> facts;
    // Its size in pixels at the scale of the screen it is made for.
    QSize deviceSize;
};

// Whether a frame was kept at all, asked before the application object exists.
bool hasKeptSplashFrame();

// The frame kept for this splash, made with its elements later and not yet shown.
SplashFrame keptSplashFrame(const TForm3& splash);

// Once the splash's elements are in: keeps what they draw for the next start unless it is the
// frame shown. A kept frame that differs from what they draw (something it was drawn from
// changed unseen) is replaced; the elements have drawn over it already.
void keepSplashFrame(TForm3& splash, const SplashFrame& frame);

} // namespace qf::forms
