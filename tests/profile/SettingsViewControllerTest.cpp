#include "profile/SettingsViewController.h"
#include "kit/base/Localization.h"
#include "kit/store/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "profile/ProfileScreens.h"
#include "service/KXConfigManager.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/SettingSwitchTableViewCell.h"

namespace {

class SettingsViewControllerTest : public uitest::ScreenTest { };

TEST_F(SettingsViewControllerTest, OpensTitledAndWritesTheSettingsTheListsAndNoticesRead)
{
    auto root = std::make_shared<kit::ViewController>();
    show(root);
    ProfileScreens().openSettings(*root->navigationController());
    advance(1.0);
    auto* settings = dynamic_cast<SettingsViewController*>(root->navigationController()->topViewController());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->title(), kit::localizedString("settings"));
    EXPECT_EQ(settings->style(), kit::TableViewStyle::Grouped);

    auto& config = KXConfigManager::sharedInstance();
    config.setPlaySoundForGoal(true);
    config.setPlayOnlyForFaved(false);
    config.setRaceSortBy(RaceSortOrder::ByTime);
    settings->tableView().reloadData();
    window->layoutIfNeeded();

    auto switches = kit::ViewQuery::findViewsOfClass<kit::Switch>(*settings->view());
    ASSERT_EQ(switches.size(), 5u);
    EXPECT_TRUE(switches[0]->isOn());
    ASSERT_TRUE(kit::ViewQuery::tap(*switches[0]));
    ASSERT_TRUE(kit::ViewQuery::tap(*switches[3]));
    EXPECT_FALSE(config.playSoundForGoal()) << "goal sound off";
    EXPECT_TRUE(config.playOnlyForFaved()) << "favourites only on";

    settings->didSelectRowAtIndexPath(settings->tableView(), kit::IndexPath::forRow(1, SettingsViewController::OrderSection));
    EXPECT_EQ(config.raceSortBy(), RaceSortOrder::ByLeague);
    EXPECT_EQ(kit::UserDefaults::standard().integerForKey(KXConfigManager::RaceSortByKey), 2) << "stored as its number";
}

}
