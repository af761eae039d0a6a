#include "app/ScreenOpeners.h"

#include "app/RaceDetailTabScreens.h"
#include "community/CommunityScreens.h"
#include "detail/DetailScreens.h"
#include "profile/ProfileScreens.h"
#include "races/RacesScreens.h"
#include "signin/SignInScreens.h"
#include "tips/TipsScreens.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/DetailOpener.h"
#include "ui/openers/ProfileOpener.h"
#include "ui/openers/RaceDetailTabs.h"
#include "ui/openers/RacesOpener.h"
#include "ui/openers/TipsOpener.h"

void ScreenOpeners::install()
{
    // One line per target area's opener interface (ui/openers/), installed with that area's
    // implementation; the community screens are stand-ins until that area comes.
    ScreenOpener<CommunityOpener>::install(std::make_shared<CommunityScreens>());
    ScreenOpener<DetailOpener>::install(std::make_shared<DetailScreens>());
    ScreenOpener<ProfileOpener>::install(std::make_shared<ProfileScreens>());
    ScreenOpener<RacesOpener>::install(std::make_shared<RacesScreens>());
    ScreenOpener<TipsOpener>::install(std::make_shared<TipsScreens>());
    // The match detail's tabs drawn by other areas, each made through that area's opener.
    ScreenOpener<RaceDetailTabMaker>::install(std::make_shared<RaceDetailTabScreens>());
    // The account forms (SignInOpener) and the forced-rename card of the network manager.
    SignInScreens::install();
}
