/*
 * Fills the inherited tip card with its icon, colours and localized texts once, at construction,
 * and adds no behaviour of its own.
 */
#include "races/FinalShotTipsView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"

namespace {

constexpr const char* CardColor = "32404E";
constexpr const char* ButtonColor = "F62F2F";

}

FinalShotTipsView::FinalShotTipsView()
{
    setIconImage(kit::Image::imageNamed("final_shot_tips_icon"));
    setContentBGColor(kit::Color::colorWithHexRGB(CardColor));
    setBottomButtonBGColor(kit::Color::colorWithHexRGB(ButtonColor));
    setTitleString(kit::localizedString("race_recommend"));
    setDetailString(kit::localizedString("race_recommend_detail_tips"));
    setBottomButtonTitle(kit::localizedString("login_imiditely"));
}
