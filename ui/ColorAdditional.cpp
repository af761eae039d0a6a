/*
 * Maps each named colour to a fixed six-digit hex text, two digits each for red, green and blue.
 * No colour refers to another, so changing one leaves the rest alone even where the values are
 * equal or close.
 */
#include "ui/ColorAdditional.h"

namespace {

kit::Color hex(const char* text)
{
    return kit::Color::colorWithHexRGB(text);
}

}

kit::Color ColorAdditional::backgroundGrayColor()
{
    return hex("F0F3F5");
}
kit::Color ColorAdditional::backgroundLightGrayColor()
{
    return hex("F1F3F4");
}
kit::Color ColorAdditional::textGrayColor()
{
    return hex("9DA4A8");
}
// Same value as textGrayColor, but written separately, so either can change alone.
kit::Color ColorAdditional::toolBarTextGrayColor()
{
    return hex("9DA4A8");
}
kit::Color ColorAdditional::tableCellTextGrayColor()
{
    return hex("909396");
}
kit::Color ColorAdditional::analysisGrayColor()
{
    return hex("878A8E");
}
kit::Color ColorAdditional::tableViewSeparatorColor()
{
    return hex("E0E0E0");
}
kit::Color ColorAdditional::textBlackColor()
{
    return hex("393B3C");
}
// E45050 is red 228, green 80 and blue 80.
kit::Color ColorAdditional::textRedColor()
{
    return hex("E45050");
}
kit::Color ColorAdditional::textBlueColor()
{
    return hex("1B91EA");
}
kit::Color ColorAdditional::textGreenColor()
{
    return hex("10AF80");
}
kit::Color ColorAdditional::textYellowColor()
{
    return hex("FCDE57");
}
kit::Color ColorAdditional::navigationBarTitleColor()
{
    return hex("E2E2E2");
}
kit::Color ColorAdditional::textFieldPlaceholderColor()
{
    return hex("D4D4D4");
}
kit::Color ColorAdditional::analysisHeaderGrayColor()
{
    return hex("E3E8EA");
}
// Slightly stronger than the red for text: EB4444 is red 235, green 68 and blue 68.
kit::Color ColorAdditional::backgoundRedColor()
{
    return hex("EB4444");
}
kit::Color ColorAdditional::backgoundYellowColor()
{
    return hex("EFC04F");
}
kit::Color ColorAdditional::backgoundDeepGreenColor()
{
    return hex("166C50");
}
