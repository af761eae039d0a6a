#include "tests/support/UITest.h"

#include "kit/base/RunLoop.h"
#include "kit/images/ImageLoader.h"
#include "kit/ui/Screen.h"
#include "tests/support/DeterministicTextMeasurer.h"
#include "tests/support/TestHooks.h"

namespace testsupport {

namespace {
// The outside services' stand-ins keep what they were asked across tests unless reset.
void resetOutsideServices()
{
    kit::TestHooks::resetAnalyticsReporter();
    kit::TestHooks::resetPushClient();
    kit::TestHooks::resetSharingKit();
    kit::TestHooks::resetPasteboard();
    kit::TestHooks::resetPhotoLibrary();
}
}

void UITest::SetUp()
{
    PlatformTest::SetUp();
    kit::TestHooks::resetAnimator();
    kit::TextMeasurer::setCurrent(std::make_shared<kit::DeterministicTextMeasurer>());
    kit::TestHooks::resetImageCatalog();
    kit::TestHooks::resetApplication();
    kit::TestHooks::resetDevice();
    kit::TestHooks::resetKeyboard();
    resetOutsideServices();
    kit::Screen::mainScreen().setSize({ 320, 568 });
    window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
    window->makeKeyAndVisible();
}

void UITest::useScreen(kit::Size size)
{
    ASSERT_TRUE(kit::Screen::mainScreen().setSize(size));
    window->setFrame(kit::Screen::mainScreen().bounds());
    window->layoutIfNeeded();
}

void UITest::TearDown()
{
    window.reset();
    resetOutsideServices();
    kit::TestHooks::resetApplication();
    kit::TestHooks::resetKeyboard();
    kit::Screen::mainScreen().setSize(kit::Screen::DefaultSize);
    kit::TestHooks::resetAnimator();
    kit::TextMeasurer::setCurrent(nullptr);
    kit::TestHooks::resetImageCatalog();
    // No picture a test's loader fetched is still being decoded when the next test (or the
    // program's end) comes: a decode running past exit meets torn-down libraries.
    kit::ImageLoader::waitUntilDecodingIdle();
    PlatformTest::TearDown();
}

void UITest::runPending()
{
    kit::RunLoop::main().runPending();
}

}
