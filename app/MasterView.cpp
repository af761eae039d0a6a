/*
 * Builds and lays out the root screen: a content area, a toolbar with the tab buttons, and a small
 * red dot by the profile button. The constructor creates the views once, and layoutSubviews works
 * out their frames again from the current bounds. The dot is a subview of the toolbar, so its
 * position is in the toolbar's coordinates, as the buttons' are.
 */
#include "app/MasterView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/Toobar.h"
#include "ui/VerticalButton.h"

namespace {

constexpr const char* BarColor = "F0F3F5";
constexpr double TitleFontSize = 10;
constexpr double DotSide = 6;
// Offsets from the centre of the profile button to the dot's top left corner; the negative y moves
// it up.
constexpr double DotOffsetX = 8;
constexpr double DotOffsetY = -14;

std::shared_ptr<VerticalButton> tabButton(const char* titleKey, const std::string& image)
{
    auto button = std::make_shared<VerticalButton>();
    button->setTitle(kit::localizedString(titleKey), kit::ControlStateNormal);
    button->titleLabel()->setFont(FontAdditional::defaultFontWithSize(TitleFontSize));
    button->setTitleColor(ColorAdditional::toolBarTextGrayColor(), kit::ControlStateNormal);
    button->setTitleColor(ColorAdditional::textGreenColor(), kit::ControlStateHighlighted);
    button->setTitleColor(ColorAdditional::textGreenColor(), kit::ControlStateSelected);
    button->setImage(kit::Image::imageNamed(image + "_normal"), kit::ControlStateNormal);
    // Highlighted and selected share one image and one title colour, so a button looks the same
    // while pressed as once chosen.
    button->setImage(kit::Image::imageNamed(image + "_activity"), kit::ControlStateHighlighted);
    button->setImage(kit::Image::imageNamed(image + "_activity"), kit::ControlStateSelected);
    return button;
}

}

MasterView::MasterView()
{
    m_contentView = std::make_shared<kit::View>();
    m_contentView->setClipsToBounds(true);
    addSubview(m_contentView);

    m_toolbar = std::make_shared<Toobar>();
    m_toolbar->setBackgroundColor(kit::Color::colorWithHexRGB(BarColor));
    addSubview(m_toolbar);

    m_races = tabButton("master_races", "toolbar_races");
    m_schedules = tabButton("master_schedules", "toolbar_schedules");
    m_discovery = tabButton("master_discovery", "toolbar_discovery");
    m_datas = tabButton("master_datas", "toolbar_datas");
    m_myProfile = tabButton("master_myprofile", "toolbar_myprofile");
    m_toolbar->setButtons({ m_races, m_schedules, m_discovery, m_datas, m_myProfile });

    m_dotView = std::make_shared<kit::View>();
    m_dotView->setBackgroundColor(ColorAdditional::textRedColor());
    m_toolbar->addSubview(m_dotView);
}

void MasterView::layoutSubviews()
{
    kit::View::layoutSubviews();
    double width = bounds().width();
    double height = bounds().height();
    // The content takes the full height and runs on beneath the toolbar, which is why the toolbar
    // is brought to the front below.
    m_contentView->setFrame({ 0, 0, width, height });
    m_toolbar->setFrame({ 0, height - BarHeight, width, BarHeight });
    bringSubviewToFront(m_toolbar.get());

    const auto& buttons = m_toolbar->buttons();
    // The buttons share the width equally: 320 across five gives 64 each. The check avoids
    // dividing by zero when there are none.
    double buttonWidth = buttons.empty() ? 0 : width / static_cast<double>(buttons.size());
    double x = 0;
    for (const auto& button : buttons) {
        button->setFrame({ x, 0, buttonWidth, BarHeight });
        x = button->frame().maxX();
    }

    auto profile = m_myProfile->frame();
    // Comes after the loop because it needs the profile button's new frame. At a width of 320 that
    // button spans 256 to 320 with its middle at 288, so the dot starts at x 296.
    m_dotView->setFrame({ profile.midX() + DotOffsetX, profile.midY() + DotOffsetY, DotSide, DotSide });
    // Half the side as radius turns the square into a circle.
    m_dotView->layer().setCornerRadius(DotSide / 2);
    m_dotView->setClipsToBounds(true);
    m_toolbar->bringSubviewToFront(m_dotView.get());
}
