/*
 * Passes the request for a match detail tab to the opener of the area that draws it, looked up
 * anew on each call. Null means that no opener was found or that it made no screen.
 */
#include "app/RaceDetailTabScreens.h"

#include "kit/ui/ViewController.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/TipsOpener.h"

std::shared_ptr<kit::ViewController> RaceDetailTabScreens::makeRaceDetailTab(Tab tab)
{
    switch (tab) {
    case Tab::Recommend:
        if (auto* opener = ScreenOpener<TipsOpener>::current())
            return opener->makeRaceDetailRecommendViewController();
        return nullptr;
    case Tab::Comments:
        if (auto* opener = ScreenOpener<CommunityOpener>::current())
            return opener->makeRaceCommentsContentViewController();
        return nullptr;
    }
    return nullptr;
}
