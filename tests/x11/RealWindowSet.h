#pragma once

#include "support/windowset/WindowSetFixture.h"

namespace qf::test {

// The window set on a real X server that a window manager runs: what the tests that drive it
// with real input need before the windows are made.
class RealWindowSetTest : public WindowSetTest {
protected:
    void SetUp() override;
};

} // namespace qf::test
