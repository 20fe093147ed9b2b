#pragma once

#include <QPoint>

class QWidget;

namespace qf::test {

// A double click with the left button as a hand on a real mouse makes it, fed in where the
// window system's events come in: press, release, press, release, from which Qt makes press,
// release, double click, release for the widget (QTest::mouseDClick on a widget sends the
// double click alone). The second release lands drift pixels away from where the button went
// down, as when the hand moves while the button is held; Qt then reports a move with the
// button still down just before that release.
void doubleClickByHand(QWidget* widget, QPoint at, QPoint drift = {});

} // namespace qf::test
