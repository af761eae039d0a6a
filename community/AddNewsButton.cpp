/*
 * Makes, places and answers a floating button without keeping any state: callers hold the button
 * that make returns, hand it to place with the bounds to sit in, and route its tap to openEditor.
 */
#include "community/AddNewsButton.h"

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "ui/AccountGates.h"
#include "ui/ImageViewAdditional.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"

namespace {

constexpr double Margin = 15;
constexpr const char* NormalImageName = "add_news_normal";
constexpr const char* PressedImageName = "add_news_click";

}

std::shared_ptr<kit::Button> AddNewsButton::make()
{
    auto button = std::make_shared<kit::Button>();
    button->setImage(kit::Image::imageNamed(NormalImageName), kit::ControlStateNormal);
    button->setImage(kit::Image::imageNamed(PressedImageName), kit::ControlStateSelected);
    return button;
}

void AddNewsButton::place(kit::Button& button, const kit::Rect& bounds)
{
    const auto image = button.imageForState(kit::ControlStateNormal);
    const kit::Size size = image ? image->size() : kit::Size {};
    // For bounds ending at 375 x 600 and a 50 x 50 picture the origin is (310, 535). Without a
    // picture the size is zero, so the button has no area.
    button.setFrame({ bounds.maxX() - Margin - size.width, bounds.maxY() - Margin - size.height, size.width, size.height });
}

void AddNewsButton::openEditor(kit::NavigationController* navigation)
{
    // The login gate runs even when `navigation` is null; the null test must stay ahead of the
    // dereference below.
    if (!AccountGates::loginGate() || !navigation)
        return;
    if (!AccountGates::boundMobileGate(*navigation))
        return;
    if (auto* opener = ScreenOpener<CommunityOpener>::current())
        opener->openPostNews(*navigation);
}
