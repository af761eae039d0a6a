#include "app/ScreenOpeners.h"

#include "detail/DetailScreens.h"
#include "profile/ProfileScreens.h"
#include "races/RacesScreens.h"
#include "signin/SignInScreens.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/DetailOpener.h"
#include "ui/openers/ProfileOpener.h"
#include "ui/openers/RacesOpener.h"

void ScreenOpeners::install()
{
    // One line per target area's opener interface (ui/openers/), installed with that area's
    // implementation; tips and community join as their first screen opened from
    // another area comes.
    ScreenOpener<DetailOpener>::install(std::make_shared<DetailScreens>());
    ScreenOpener<ProfileOpener>::install(std::make_shared<ProfileScreens>());
    ScreenOpener<RacesOpener>::install(std::make_shared<RacesScreens>());
    // The account forms (SignInOpener) and the forced-rename card of the network manager.
    SignInScreens::install();
}
