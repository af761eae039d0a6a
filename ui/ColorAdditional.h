#pragma once

#include "kit/ui/Color.h"

// The app's named colours. Each call makes the colour afresh from its hex text through
// kit::Color::colorWithHexRGB, which is also how screens make the colours they name themselves.
class ColorAdditional {
public:
    static kit::Color backgroundGrayColor();
    static kit::Color backgroundLightGrayColor();
    static kit::Color textGrayColor();
    static kit::Color toolBarTextGrayColor();
    static kit::Color tableCellTextGrayColor();
    static kit::Color analysisGrayColor();
    static kit::Color tableViewSeparatorColor();
    static kit::Color textBlackColor();
    static kit::Color textRedColor();
    static kit::Color textBlueColor();
    static kit::Color textGreenColor();
    static kit::Color textYellowColor();
    static kit::Color navigationBarTitleColor();
    static kit::Color textFieldPlaceholderColor();
    static kit::Color analysisHeaderGrayColor();
    static kit::Color backgoundRedColor();
    static kit::Color backgoundYellowColor();
    static kit::Color backgoundDeepGreenColor();
};
