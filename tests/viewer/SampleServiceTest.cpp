#include "viewer/SampleService.h"
#include "app/MasterViewController.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"
#include "service/models/ResDiaryData.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestHooks.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/alerts/PushNotificationManager.h"
#include "ui/races/RaceRowContent.h"
#include "viewer/RacesGallery.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// The screen viewer's service: the screens load the answer files through their own requests.
namespace {

class SampleServiceTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        PushNotificationManager::setSharedInstance(std::make_shared<PushNotificationManager>());
        // The viewer installs it before anything uses the network manager.
        kit::TestHooks::resetNetworkManager();
        SampleService::install();
    }
    void TearDown() override
    {
        window->setRootViewController(nullptr);
        settle();
        PushNotificationManager::setSharedInstance(nullptr);
        ScreenTest::TearDown();
    }
    bool shows(const std::string& text) { return kit::ViewQuery::findViewWithText(*window, text) != nullptr; }
};

TEST_F(SampleServiceTest, TheRootScreensLiveTabShowsTheSampleMatchesAndKeepsThemOnUpdates)
{
    RacesGallery::useLiveSamples("score@nothing", true);
    window->setRootViewController(std::make_shared<BaseNavigationController>(std::make_shared<MasterViewController>()));
    runPending();
    advance(0.25);
    settle();
    for (const char* name : { "枫港", "白川", "金林", "蓝海", "鹿川", "华丹城" })
        EXPECT_TRUE(shows(name)) << name;
    // The first half's lines of the first match, and the name of the team whose goal the list
    // found a moment ago.
    EXPECT_TRUE(shows("即时：0.25/0.75/4.5"));
    auto* scorer = dynamic_cast<kit::Label*>(kit::ViewQuery::findViewWithText(*window, "金林"));
    ASSERT_NE(scorer, nullptr);
    EXPECT_EQ(scorer->backgroundColor(), kit::Color::colorWithHexRGB(RaceRowContent::HighlightColor));

    // Each update answers that nothing changed.
    advance(15);
    settle();
    advance(15);
    settle();
    EXPECT_TRUE(shows("鹿川"));
    EXPECT_TRUE(shows("即时：0.25/0.75/4.5"));
}

TEST_F(SampleServiceTest, TheAnswerFilesAreReadAsTheyAre)
{
    auto day = SampleService::answer("diary");
    ASSERT_TRUE(day);
    auto diary = ResDiaryData::initWithDictionary(*day);
    ASSERT_TRUE(diary && diary->races());
    EXPECT_EQ(diary->races()->size(), 3u);
    EXPECT_FALSE(SampleService::answer("diary@nothing-here"));
    EXPECT_FALSE(SampleService::answer("../diary"));
}

}
