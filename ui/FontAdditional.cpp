/*
 * Hands out the platform's regular and bold system fonts, with the size for navigation bar buttons
 * fixed here.
 */
#include "ui/FontAdditional.h"

kit::Font FontAdditional::defaultFontWithSize(double pointSize)
{
    return kit::Font::systemFontOfSize(pointSize);
}

kit::Font FontAdditional::defaultBoldFontWithSize(double pointSize)
{
    return kit::Font::boldSystemFontOfSize(pointSize);
}

kit::Font FontAdditional::navigationBarButtonFont()
{
    return kit::Font::systemFontOfSize(14);
}
