/*
 * Keeps the one screen object and accepts a new size only from the supported list.
 */
#include "kit/ui/Screen.h"

#include <algorithm>

namespace kit {

Screen& Screen::mainScreen()
{
    static Screen screen;
    return screen;
}

bool Screen::setSize(Size size)
{
    if (std::find(SupportedSizes.begin(), SupportedSizes.end(), size) == SupportedSizes.end())
        return false;
    m_size = size;
    return true;
}

}
