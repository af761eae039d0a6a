#pragma once

#include "kit/ui/Font.h"

// The app's fonts: it ships none of its own, so they are the platform's system font.
class FontAdditional {
public:
    static kit::Font defaultFontWithSize(double pointSize);
    static kit::Font defaultBoldFontWithSize(double pointSize);
    // The title font of navigation bar buttons (14 pt).
    static kit::Font navigationBarButtonFont();
};
