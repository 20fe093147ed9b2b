#pragma once

namespace qf::forms {

// Creates the five windows once, in their fixed order; each handler reaches them by their
// program-wide names. The tests build the set through this one function.
void createWindowSet();
// Shows the main form, the splash window, as the message loop does when it starts.
void showMainForm();
// Begins what the splash needs and the application object does not (reading the font
// configuration) on a thread of its own; called before the application object is made.
void prepareSplash();
// The program's start makes the same five windows in the same order in two steps: the splash
// window, put on screen as soon as it exists, then the other four while it is up, before any
// click or key is taken, so that nothing the start-up directory holds keeps the splash away.
// The splash's first frame is the one kept from an earlier start when it fits (SplashFrame);
// its elements come in once it is on screen, and what they draw is kept for the next start.
void showSplashFirst();
void createTheOtherWindows();
// Destroys the windows and clears their names, so that a new set can be made.
void destroyWindowSet();

} // namespace qf::forms
