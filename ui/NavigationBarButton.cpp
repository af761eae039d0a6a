/*
 * Styles a navigation bar button and shifts its title and image towards the side it sits on.
 * setPostion picks alignment and insets, and layoutSubviews turns those insets into the frames of
 * the title label and the image view.
 */
#include "ui/NavigationBarButton.h"

#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/LargeClickZoneButton.h"

NavigationBarButton::NavigationBarButton(const kit::Rect& frame)
    : kit::Button(frame)
{
    initializator();
}

void NavigationBarButton::initializator()
{
    setPostion(0);
    setTitleColor(ColorAdditional::textYellowColor(), kit::ControlStateNormal);
    setTitleColor(ColorAdditional::textYellowColor(), kit::ControlStateHighlighted);
    setTitleColor(ColorAdditional::navigationBarTitleColor(), kit::ControlStateDisabled);
    titleLabel()->setFont(FontAdditional::navigationBarButtonFont());
}

void NavigationBarButton::setPostion(int32_t postion)
{
    m_postion = postion;
    if (postion == 0) {
        setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
        titleLabel()->setTextAlignment(kit::TextAlignment::Left);
        // Opposite signs move without resizing, equal ones resize: in a 40 x 30 button the title
        // frame becomes (-3, 2, 40, 30) and the image frame (-3, -1, 40, 32).
        setTitleEdgeInsets({ 2, -3, -2, 3 });
        setImageEdgeInsets({ -1, -3, -1, 3 });
    } else if (postion == 1) {
        setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
        titleLabel()->setTextAlignment(kit::TextAlignment::Right);
        setTitleEdgeInsets({ 2, 3, -2, -3 });
        setImageEdgeInsets({ -1, 3, -1, -3 });
    }
    setNeedsLayout();
}

void NavigationBarButton::layoutSubviews()
{
    kit::Button::layoutSubviews();
    // These frames replace those the base class has just set, so they must come after it.
    titleLabel()->setFrame(bounds().inset(titleEdgeInsets()));
    imageView()->setFrame(bounds().inset(imageEdgeInsets()));
}

bool NavigationBarButton::pointInside(kit::Point point, const kit::Event*) const
{
    // The minimum is this class's own 30, not the 44 of LargeClickZoneButton.
    return LargeClickZoneButton::touchArea(bounds(), MinimumTouchSide).containsPoint(point);
}
