#include "app/ScreenOpeners.h"

#include "detail/DetailScreens.h"
#include "profile/ProfileScreens.h"
#include "signin/SignInScreens.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/DetailOpener.h"
#include "ui/openers/ProfileOpener.h"

void ScreenOpeners::install()
{
    // One line per target area's opener interface (ui/openers/), installed with that area's
    // implementation; tips, community and the match lists join as their first screen opened from
    // another area comes.
    ScreenOpener<DetailOpener>::install(std::make_shared<DetailScreens>());
    ScreenOpener<ProfileOpener>::install(std::make_shared<ProfileScreens>());
    // The account forms (SignInOpener) and the forced-rename card of the network manager.
    SignInScreens::install();
}
