#include "tests/support/UITest.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/Animator.h"
#include "kit/ui/DeterministicTextMeasurer.h"
#include "kit/ui/ImageCatalog.h"

namespace testsupport {

void UITest::SetUp()
{
    PlatformTest::SetUp();
    kit::Animator::shared().reset();
    kit::TextMeasurer::setCurrent(std::make_shared<kit::DeterministicTextMeasurer>());
    kit::ImageCatalog::shared().reset();
    window = std::make_shared<kit::Window>(kit::Rect { 0, 0, 320, 568 });
    window->makeKeyAndVisible();
}

void UITest::TearDown()
{
    window.reset();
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
