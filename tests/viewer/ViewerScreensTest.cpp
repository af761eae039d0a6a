#include "viewer/ViewerScreens.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/TextMeasurer.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestHooks.h"
#include "ui/alerts/PushNotificationManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// Every screen the viewer offers, run as `kaxolin --screen NAME --size 375x667 --headless
// --virtual-time --seconds 3 --snapshot FILE --snapshot-scale 1` runs it, in this one process (a
// case each): it draws, and draws no character that no installed font has (such a character
// shows as a box).
namespace {

// The screens whose names start with `area` and a dot.
std::vector<std::string> screenNames(const std::string& area)
{
    kit::ScreenViewer viewer;
    ViewerScreens::addTo(viewer);
    std::vector<std::string> names;
    for (auto& name : viewer.screenNames())
        if (name.starts_with(area + "."))
            names.push_back(std::move(name));
    return names;
}

class ViewerScreensTest : public testsupport::ScreenTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The app's own measurer, as the viewer measures.
        kit::TextMeasurer::setCurrent(nullptr);
        PushNotificationManager::setSharedInstance(std::make_shared<PushNotificationManager>());
        kit::TestHooks::resetNetworkManager();
        ViewerScreens::install();
    }
    void TearDown() override
    {
        settle();
        PushNotificationManager::setSharedInstance(nullptr);
        ScreenTest::TearDown();
    }
};

TEST_P(ViewerScreensTest, DrawsEveryCharacterWithAnInstalledFont)
{
    kit::ScreenViewer viewer;
    ViewerScreens::addTo(viewer);
    auto snapshot = std::filesystem::path(::testing::TempDir()) / "viewer-screen.png";
    kit::ViewerOptions options;
    options.screen = GetParam();
    options.size = { 375, 667 };
    options.headless = true;
    options.virtualTime = true;
    options.seconds = 3;
    options.snapshot = snapshot;
    options.snapshotScale = 1;
    std::ostringstream out, err;
    EXPECT_EQ(viewer.run(options, out, err), 0) << err.str();
    EXPECT_EQ(err.str().find(kit::ScreenViewer::MissingGlyphWarning), std::string::npos) << err.str();
    std::filesystem::remove(snapshot);
}

// A case's name is the screen's, with "_" for the characters a test name cannot hold.
std::string caseName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (auto& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// A suite an area, so that the areas run side by side. The last case checks that every screen the
// viewer offers is in one of them.
INSTANTIATE_TEST_SUITE_P(Races, ViewerScreensTest, ::testing::ValuesIn(screenNames("races")), caseName);
INSTANTIATE_TEST_SUITE_P(Detail, ViewerScreensTest, ::testing::ValuesIn(screenNames("detail")), caseName);
INSTANTIATE_TEST_SUITE_P(Tips, ViewerScreensTest, ::testing::ValuesIn(screenNames("tips")), caseName);
INSTANTIATE_TEST_SUITE_P(Community, ViewerScreensTest, ::testing::ValuesIn(screenNames("community")), caseName);
INSTANTIATE_TEST_SUITE_P(Profile, ViewerScreensTest, ::testing::ValuesIn(screenNames("profile")), caseName);
INSTANTIATE_TEST_SUITE_P(Shell, ViewerScreensTest, ::testing::ValuesIn(screenNames("shell")), caseName);
INSTANTIATE_TEST_SUITE_P(SignIn, ViewerScreensTest, ::testing::ValuesIn(screenNames("signin")), caseName);
INSTANTIATE_TEST_SUITE_P(Widgets, ViewerScreensTest, ::testing::ValuesIn(screenNames("widgets")), caseName);
INSTANTIATE_TEST_SUITE_P(Browser, ViewerScreensTest, ::testing::ValuesIn(screenNames("browser")), caseName);

TEST(ViewerScreensListTest, EveryScreenIsInAnAreaThatIsDrawn)
{
    kit::ScreenViewer viewer;
    ViewerScreens::addTo(viewer);
    size_t drawn = 0;
    for (const char* area : { "races", "detail", "tips", "community", "profile", "shell", "signin", "widgets", "browser" })
        drawn += screenNames(area).size();
    EXPECT_EQ(drawn, viewer.screenNames().size());
    EXPECT_GT(drawn, 100u);
}

}
