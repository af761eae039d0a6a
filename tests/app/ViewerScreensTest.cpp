#include "app/ViewerScreens.h"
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

std::vector<std::string> screenNames()
{
    kit::ScreenViewer viewer;
    ViewerScreens::addTo(viewer);
    return viewer.screenNames();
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

INSTANTIATE_TEST_SUITE_P(Screens, ViewerScreensTest, ::testing::ValuesIn(screenNames()), caseName);

}
