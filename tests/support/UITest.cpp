#include "tests/support/UITest.h"

#include "kit/base/RunLoop.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/services/PushClient.h"
#include "kit/services/SharingKit.h"
#include "kit/ui/Animator.h"
#include "kit/ui/Application.h"
#include "kit/ui/DeterministicTextMeasurer.h"
#include "kit/ui/Device.h"
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Screen.h"

namespace testsupport {

namespace {
// The outside services' stand-ins keep what they were asked across tests unless reset.
void resetOutsideServices()
{
    kit::AnalyticsReporter::shared().reset();
    kit::PushClient::shared().reset();
    kit::SharingKit::shared().reset();
    kit::PhotoLibrary::shared().reset();
}
}

void UITest::SetUp()
{
    PlatformTest::SetUp();
    kit::Animator::shared().reset();
    kit::TextMeasurer::setCurrent(std::make_shared<kit::DeterministicTextMeasurer>());
    kit::ImageCatalog::shared().reset();
    kit::Application::sharedApplication().reset();
    kit::Device::currentDevice().reset();
    kit::Keyboard::reset();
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
    kit::Application::sharedApplication().reset();
    kit::Keyboard::reset();
    kit::Screen::mainScreen().setSize(kit::Screen::DefaultSize);
    kit::Animator::shared().reset();
    kit::TextMeasurer::setCurrent(nullptr);
    kit::ImageCatalog::shared().reset();
    PlatformTest::TearDown();
}

void UITest::runPending()
{
    kit::RunLoop::main().runPending();
}

}
