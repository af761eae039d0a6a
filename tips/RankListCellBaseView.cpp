/*
 * Fills the shared part of a ranking row from a rank and a user. The setters write straight into
 * the subviews, and setRank and setUser also ask for a layout because text widths change.
 * layoutCommonSubviews then places the rank, the avatar and the follow button and hands back the
 * edge where a subclass's own columns must end. The name label gets its text here but no frame, so
 * the subclass's layout has to place it.
 */
#include "tips/RankListCellBaseView.h"

#include "kit/ui/Image.h"
#include "service/models/ResUser.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/UserFollowSwitch.h"

#include <limits>

namespace {

constexpr double RankFontSize = 15;
constexpr double NameFontSize = 13;
constexpr double RankWidth = 45;
constexpr double PhotoLeft = 45;
constexpr double PhotoSize = 40;
constexpr double FollowRightMargin = 10;
constexpr const char* FollowNormalImage = "follow_normal";
constexpr const char* FollowSelectedImage = "follow_activity";

}

RankListCellBaseView::RankListCellBaseView()
    : m_rankLabel(std::make_shared<kit::Label>())
    , m_photoImageView(std::make_shared<kit::ImageView>())
    , m_nameLabel(std::make_shared<kit::Label>())
    , m_followButton(std::make_shared<kit::Button>())
{
    m_rankLabel->setFont(FontAdditional::defaultBoldFontWithSize(RankFontSize));
    m_rankLabel->setTextAlignment(kit::TextAlignment::Center);
    m_rankLabel->setTextColor(kit::Color::whiteColor());
    // Half the side turns the 40-point square into a circle; the clipping set next cuts the
    // picture to it.
    m_photoImageView->layer().setCornerRadius(PhotoSize / 2);
    m_photoImageView->setClipsToBounds(true);
    m_nameLabel->setFont(FontAdditional::defaultFontWithSize(NameFontSize));
    m_nameLabel->setTextColor(ColorAdditional::textBlackColor());
    m_followButton->setImage(kit::Image::imageNamed(FollowNormalImage), kit::ControlStateNormal);
    m_followButton->setImage(kit::Image::imageNamed(FollowSelectedImage), kit::ControlStateSelected);
    // While its request runs the button is disabled and keeps showing the state it asked for.
    m_followButton->setImage(kit::Image::imageNamed(FollowSelectedImage), kit::ControlStateSelected | kit::ControlStateDisabled);
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>> { m_rankLabel, m_photoImageView, m_nameLabel, m_followButton })
        addSubview(view);
}

void RankListCellBaseView::setRank(long rank)
{
    m_rank = rank;
    m_rankLabel->setText(std::to_string(rank));
    setNeedsLayout();
}

// Changes this row's flag and button only, not the ResUser, so a later setUser takes the state
// from the user's isFollowed again.
void RankListCellBaseView::setIsFollowed(bool isFollowed)
{
    m_isFollowed = isFollowed;
    m_followButton->setSelected(isFollowed);
}

void RankListCellBaseView::setUser(std::shared_ptr<ResUser> user)
{
    // A null user is allowed: the row then counts as not followed, hides the button and passes no
    // avatar address and no name.
    m_user = std::move(user);
    setIsFollowed(m_user && m_user->isFollowed());
    m_followButton->setHidden(!m_user || !UserFollowSwitch::offersFollowButton(*m_user));
    ImageViewAdditional::setAvatarWithURL(m_photoImageView, m_user ? m_user->photo() : std::nullopt);
    m_nameLabel->setText(m_user ? std::optional(DisplayText::name(m_user->userName())) : std::nullopt);
    setNeedsLayout();
}

kit::Size RankListCellBaseView::fittedSize(const kit::Label& label)
{
    constexpr double Unbounded = std::numeric_limits<double>::max();
    return label.sizeThatFits({ Unbounded, Unbounded });
}

double RankListCellBaseView::layoutCommonSubviews()
{
    const double width = bounds().width();
    const double height = bounds().height();
    const double rankHeight = fittedSize(*m_rankLabel).height;
    m_rankLabel->setFrame({ 0, (height - rankHeight) / 2, RankWidth, rankHeight });
    m_photoImageView->setFrame({ PhotoLeft, (height - PhotoSize) / 2, PhotoSize, PhotoSize });
    // The button takes the size of its normal image, or zero without one. In a row 320 wide, a
    // 50-wide image gives a left edge of 320 - 10 - 50 = 260.
    auto image = m_followButton->imageForState(kit::ControlStateNormal);
    const kit::Size followSize = image ? image->size() : kit::Size {};
    const double followLeft = width - FollowRightMargin - followSize.width;
    m_followButton->setFrame({ followLeft, (height - followSize.height) / 2, followSize.width, followSize.height });
    return followLeft;
}
