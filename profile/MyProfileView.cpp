/*
 * Draws the head of the "me" tab on top of the general profile page, adding a coin row and a login
 * button. setContent copies a content value into the subviews and asks for a layout;
 * layoutSubviews then lets the base class place its parts and moves or adds to them. Texts and
 * visibility come from the content value, while the position of the name depends on the live
 * session, so the owner should hand over fresh content whenever the session changes.
 */
#include "profile/MyProfileView.h"

#include "community/RateView.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "profile/MyProfileHeadContent.h"
#include "service/NetworkManager.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/LargeClickZoneButton.h"

namespace {

constexpr const char* CheckInNormalImage = "qiandao_normal";
constexpr const char* CheckInClickImage = "qiandao_click";
constexpr const char* CoinImage = "coin_icon";
constexpr const char* HeadAvatarPlaceholder = "avatar_default";
constexpr const char* CoinColor = "F7C744";
constexpr double CoinFontSize = 12;
constexpr double CoinIconToLabel = 5;
constexpr double LoginFontSize = 13;
constexpr double LoginCornerRadius = 3;
constexpr double LoginBorderWidth = 1;

}

MyProfileView::MyProfileView(const kit::Rect& frame)
    : UserProfileView(frame)
    , m_coinImageView(ImageViewAdditional::imageViewWithImageNamed(CoinImage))
    , m_loginButton(std::make_shared<kit::Button>(kit::ButtonType::Custom))
    , m_coinLabel(std::make_shared<kit::Label>())
{
    // The base class's action button serves as the check-in button. Pressed and already done share
    // one picture, so a finished check-in looks held down.
    auto& checkIn = *actionButton();
    checkIn.setImage(kit::Image::imageNamed(CheckInNormalImage), kit::ControlStateNormal);
    checkIn.setImage(kit::Image::imageNamed(CheckInClickImage), kit::ControlStateHighlighted);
    checkIn.setImage(kit::Image::imageNamed(CheckInClickImage), kit::ControlStateSelected);

    m_loginButton->setBackgroundColor(kit::Color::clearColor());
    m_loginButton->setTitle(kit::localizedString("login"), kit::ControlStateNormal);
    m_loginButton->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    m_loginButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(LoginFontSize));
    m_loginButton->layer().setCornerRadius(LoginCornerRadius);
    m_loginButton->layer().setBorderWidth(LoginBorderWidth);
    m_loginButton->layer().setBorderColor(kit::Color::whiteColor());
    m_loginButton->setClipsToBounds(true);

    m_coinLabel->setFont(FontAdditional::defaultFontWithSize(CoinFontSize));
    m_coinLabel->setTextColor(kit::Color::colorWithHexRGB(CoinColor));

    // All three go into the summary view, where the photo, name and action button frames used in
    // layoutSubviews are measured.
    summaryView().addSubview(m_coinImageView);
    summaryView().addSubview(m_loginButton);
    summaryView().addSubview(m_coinLabel);
}

void MyProfileView::setContent(const MyProfileHeadContent& content)
{
    auto& checkIn = *actionButton();
    if (content.loggedIn)
        ImageViewAdditional::setAvatarWithURL(photoImageView(), content.photo);
    else
        photoImageView()->setImage(kit::Image::imageNamed(HeadAvatarPlaceholder));
    nameLabel().setText(content.name);
    checkIn.setHidden(!content.loggedIn);
    // While the button is hidden its state is left alone; the next content with a session sets
    // both values again. Blocking touches once the check-in is done stops a second request from
    // the same day.
    if (content.loggedIn) {
        checkIn.setSelected(content.checkInDone);
        checkIn.setUserInteractionEnabled(!content.checkInDone);
    }
    m_loginButton->setHidden(content.loggedIn);
    // The photo's tap opens the picker for a new photo, which needs an account to belong to.
    photoImageView()->setUserInteractionEnabled(content.loggedIn);
    m_coinImageView->setHidden(!content.loggedIn);
    m_coinLabel->setHidden(!content.loggedIn);
    if (content.loggedIn)
        m_coinLabel->setText(content.coinText);
    weekRateView().setReturnRate(content.weekReturnRate);
    monthRateView().setReturnRate(content.monthReturnRate);
    seasonRateView().setReturnRate(content.seasonReturnRate);
    // The name and the balance may now have other widths, and the name's height may have changed.
    setNeedsLayout();
}

void MyProfileView::layoutSubviews()
{
    // The base class must go first: the photo, name and action button frames it sets are the input
    // for everything below.
    UserProfileView::layoutSubviews();
    const auto photo = photoImageView()->frame();
    auto name = nameLabel().frame();
    const auto coin = ImageViewAdditional::imageSize(*m_coinImageView);
    if (NetworkManager::manager().session()) {
        // Centres the name and the coin row as one block on the photo. With the photo's middle at
        // 50, a name 20 high and an icon 14 high, the block is 20 + 3 + 14 = 37 high, so the name
        // starts at 50 - 18.5 = 31.5 and the icon ends at 68.5.
        name.origin.y = photo.midY() - (name.height() + NameToCoinGap + coin.height) / 2;
        nameLabel().setFrame(name);
    }
    // Uses the local name frame, which already holds the new position, so the icon follows the
    // name when it has been moved.
    m_coinImageView->setFrame({ name.x(), name.maxY() + NameToCoinGap, coin.width, coin.height });
    const auto balance = m_coinLabel->sizeThatFits({});
    m_coinLabel->setFrame({ m_coinImageView->frame().maxX() + CoinIconToLabel, m_coinImageView->frame().midY() - balance.height / 2, balance.width, balance.height });
    // The two buttons take turns, never showing together after setContent, so they can share one
    // frame.
    m_loginButton->setFrame(actionButton()->frame());
    // The table starts where the summary ends and gets the height that SummaryHeight leaves. This
    // fills the view exactly only while the summary is that high and starts at the top.
    infoTableView().setFrame({ 0, summaryView().frame().maxY(), frame().width(), frame().height() - SummaryHeight });
}
