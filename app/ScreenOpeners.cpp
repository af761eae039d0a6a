#include "app/ScreenOpeners.h"

#include "detail/RaceDetailScreens.h"
#include "profile/ProfileScreens.h"
#include "signin/SignInScreens.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/RaceDetailOpener.h"
#include "ui/openers/SettingsOpener.h"

void ScreenOpeners::install()
{
    // One line per opener interface, as the areas' screens come:
    //     ScreenOpener<RaceDetailOpener>::install(std::make_shared<RaceDetailScreens>());
    ScreenOpener<RaceDetailOpener>::install(std::make_shared<RaceDetailScreens>());
    ScreenOpener<SettingsOpener>::install(std::make_shared<ProfileScreens>());
    // The account forms (SignInOpener) and the forced-rename card of the network manager.
    SignInScreens::install();
}
