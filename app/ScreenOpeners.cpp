#include "app/ScreenOpeners.h"

#include "detail/RaceDetailScreens.h"
#include "signin/SignInScreens.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/RaceDetailOpener.h"

void ScreenOpeners::install()
{
    // One line per opener interface, as the areas' screens come:
    //     ScreenOpener<RaceDetailOpener>::install(std::make_shared<RaceDetailScreens>());
    ScreenOpener<RaceDetailOpener>::install(std::make_shared<RaceDetailScreens>());
    // The account forms (SignInOpener) and the forced-rename card of the network manager.
    SignInScreens::install();
}
