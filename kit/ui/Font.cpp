/*
 * Takes line height from the current text measurer on each call and formats a short description.
 */
#include "kit/ui/Font.h"

#include "kit/ui/Geometry.h"
#include "kit/ui/TextMeasurer.h"

namespace kit {

double Font::lineHeight() const
{
    return TextMeasurer::current().lineHeight(*this);
}

std::string Font::description() const
{
    return std::string(isBold() ? "bold " : "system ") + formatPoints(m_pointSize);
}

}
