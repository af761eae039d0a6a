#include "app/ScreenOpeners.h"

#include "ui/ScreenOpener.h"

void ScreenOpeners::install()
{
    // One line per opener interface, as the areas' screens come:
    //     ScreenOpener<RaceDetailOpener>::install(std::make_shared<RaceDetailScreens>());
}
