#include "app/ScreenOpeners.h"

#include "detail/RaceDetailScreens.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/RaceDetailOpener.h"

void ScreenOpeners::install()
{
    // One line per opener interface, as the areas' screens come:
    //     ScreenOpener<RaceDetailOpener>::install(std::make_shared<RaceDetailScreens>());
    ScreenOpener<RaceDetailOpener>::install(std::make_shared<RaceDetailScreens>());
}
