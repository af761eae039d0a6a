#pragma once

#include "kit/ui/Window.h"
#include "tests/support/PlatformTest.h"

#include <memory>

namespace testsupport {

// The base fixture of tests that build views: PlatformTest plus the deterministic text measurer
// (ASCII half the font size wide, other characters the full size, lines 1.25 × the size high),
// no running animations, the image set read afresh from resources/images, and a key window of
// 320 × 568 points.
class UITest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the queued main-thread work (including the window's layout pass) without moving time.
    void runPending();

    std::shared_ptr<kit::Window> window;
};

}
