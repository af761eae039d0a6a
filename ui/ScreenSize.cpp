/*
 * Reads the main screen's bounds on each call and compares them for equality, so a height between
 * the listed ones, such as 600, falls in no height class.
 */
#include "ui/ScreenSize.h"

#include "kit/ui/Screen.h"

bool ScreenSize::isNarrow()
{
    return kit::Screen::mainScreen().bounds().width() == NarrowWidth;
}

bool ScreenSize::isShort()
{
    const double height = kit::Screen::mainScreen().bounds().height();
    return height == ShortestHeight || height == ShortHeight;
}

bool ScreenSize::isShortest()
{
    return kit::Screen::mainScreen().bounds().height() == ShortestHeight;
}

bool ScreenSize::isLarge()
{
    return kit::Screen::mainScreen().bounds().height() == LargeHeight;
}
