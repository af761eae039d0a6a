#pragma once

#include "kit/ui/Screen.h"

// The screen-size cases the match lists lay out by, told apart by exact comparison of the main
// screen's bounds. Main thread.
class RaceScreenSize {
public:
    // 320 points wide: smaller insets, odds lines without blanks around the slashes.
    static bool isNarrow() { return kit::Screen::mainScreen().bounds().width() == 320; }
    // 480 or 568 points high: narrower columns and gaps.
    static bool isShort()
    {
        double height = kit::Screen::mainScreen().bounds().height();
        return height == 480 || height == 568;
    }
    // 736 points high: the large phone's corrections.
    static bool isLarge() { return kit::Screen::mainScreen().bounds().height() == 736; }
};
