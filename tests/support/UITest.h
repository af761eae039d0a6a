#pragma once

#include "kit/ui/TableViewCell.h"
#include "kit/ui/Window.h"
#include "tests/support/PlatformTest.h"

#include <memory>

namespace testsupport {

// The base fixture of tests that build views: PlatformTest plus the deterministic text measurer
// (ASCII half the font size wide, other characters the full size, lines 1.25 × the size high),
// no running animations, the image set read afresh from resources/images, a fresh active
// application (no delegate, badge 0, status bar shown), the device held upright, the keyboard
// down, the outside services' stand-ins (analytics, push, sharing, photo library) cleared, a main
// screen of 320 × 568 points and a key window as large.
class UITest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the queued main-thread work (including the window's layout pass) without moving time.
    void runPending();
    // Picks another of the supported screens and makes the window as large.
    void useScreen(kit::Size);
    // A row of the size in the window, laid out.
    template<typename T>
    std::shared_ptr<T> placeCell(kit::Size size, kit::TableViewCellStyle style = kit::TableViewCellStyle::Default)
    {
        auto cell = std::make_shared<T>(style, "row");
        cell->setFrame({ { 0, 0 }, size });
        window->addSubview(cell);
        return cell;
    }

    std::shared_ptr<kit::Window> window;
};

}
