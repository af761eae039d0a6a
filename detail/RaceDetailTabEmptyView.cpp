/*
 * Fills in a DataEmptyView once, in the constructor, so the tab that owns it has only to place it.
 */
#include "detail/RaceDetailTabEmptyView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "ui/LargeClickZoneButton.h"

namespace {

constexpr const char* TitleColor = "B1B4B7";

}

RaceDetailTabEmptyView::RaceDetailTabEmptyView(const std::string& imageName, const std::string& titleKey)
{
    // An empty name skips the lookup and sets no image.
    if (!imageName.empty())
        imageView().setImage(kit::Image::imageNamed(imageName));
    setTitleLabelColor(kit::Color::colorWithHexRGB(TitleColor));
    setTitle(kit::localizedString(titleKey));
    refreshButton().setHidden(true);
}
