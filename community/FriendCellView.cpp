/*
 * Shows one user as a row, in two steps. setUser copies the record's values into the subviews and
 * asks for layout; layoutSubviews then measures the texts and the button image and derives the
 * frames from them. The row keeps the user but does not watch it, so after the record changes
 * setUser has to be called again. The button gets its images and state here but no action.
 */
#include "community/FriendCellView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "service/models/ResUser.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/UserFollowSwitch.h"

namespace {

constexpr double NameFontSize = 12;
constexpr double CountFontSize = 10;
constexpr double PhotoLeft = 10;
constexpr double PhotoSize = 40;
constexpr double PhotoToText = 10;
constexpr double NameToCount = 5;
constexpr double FollowRightMargin = 10;
constexpr const char* FollowNormalImage = "follow_normal";
constexpr const char* FollowSelectedImage = "follow_activity";
// Filled as number, word, number, word: with 12 tips and 3 posts it reads "12", the localized tips
// word, a bar, "3", the localized news word.
constexpr const char* CountFormat = "%@ %@ | %@ %@";

}

FriendCellView::FriendCellView(const kit::Rect& frame)
    : kit::View(frame)
    , m_nameLabel(std::make_shared<kit::Label>())
    , m_photoImageView(std::make_shared<kit::ImageView>())
    , m_countLabel(std::make_shared<kit::Label>())
    , m_followButton(std::make_shared<kit::Button>(kit::ButtonType::Custom))
{
    m_nameLabel->setFont(FontAdditional::defaultFontWithSize(NameFontSize));
    m_nameLabel->setTextColor(ColorAdditional::textBlackColor());
    // Half the side, 40 / 2 = 20, makes the square photo a circle. The clipping below is what cuts
    // the picture to that shape.
    m_photoImageView->layer().setCornerRadius(PhotoSize / 2);
    m_photoImageView->setClipsToBounds(true);
    m_countLabel->setFont(FontAdditional::defaultBoldFontWithSize(CountFontSize));
    m_countLabel->setTextColor(ColorAdditional::textGrayColor());
    const auto normal = kit::Image::imageNamed(FollowNormalImage);
    const auto selected = kit::Image::imageNamed(FollowSelectedImage);
    m_followButton->setImage(normal, kit::ControlStateNormal);
    m_followButton->setImage(selected, kit::ControlStateSelected);
    // While its request runs the button is disabled and keeps showing the state it asked for.
    m_followButton->setImage(selected, kit::ControlStateSelected | kit::ControlStateDisabled);
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>> { m_nameLabel, m_photoImageView, m_countLabel, m_followButton })
        addSubview(view);
}

void FriendCellView::setUser(std::shared_ptr<ResUser> user)
{
    m_user = std::move(user);
    // Both lines handle a missing user first: the button is then unselected and hidden, so a row
    // that showed someone else before keeps nothing of them.
    m_followButton->setSelected(m_user && m_user->isFollowed());
    m_followButton->setHidden(!m_user || !UserFollowSwitch::offersFollowButton(*m_user));
    // Called without a user as well, with no address, so the photo is always set anew and not left
    // over from the previous user.
    ImageViewAdditional::setAvatarWithURL(m_photoImageView, m_user ? m_user->photo() : std::nullopt);
    m_nameLabel->setText(m_user ? std::optional(DisplayText::name(m_user->userName())) : std::nullopt);
    if (m_user) {
        // A count the server leaves out shows as 0.
        m_countLabel->setText(kit::format(CountFormat,
            { DisplayText::name(m_user->recommendCount().value_or("0")), kit::localizedString("race_detail_recommend"), DisplayText::name(m_user->newsCount().value_or("0")),
                kit::localizedString("news") }));
    } else {
        m_countLabel->setText(std::nullopt);
    }
    // Needed because the label widths and heights, and with them the vertical centring, depend on
    // the texts just set.
    setNeedsLayout();
}

void FriendCellView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    m_photoImageView->setFrame({ PhotoLeft, (height - PhotoSize) / 2, PhotoSize, PhotoSize });
    const auto name = m_nameLabel->sizeThatFits({});
    const auto count = m_countLabel->sizeThatFits({});
    // 10 + 40 + 10 = 60, the shared left edge of both text lines.
    const double textLeft = PhotoLeft + PhotoSize + PhotoToText;
    // Centres name, gap and count as one block. In a row 60 high with a name 14 high and a count
    // 12 high, the block is 14 + 5 + 12 = 31, so the name starts at 14.5 and the count at 33.5.
    const double nameTop = (height - (name.height + NameToCount + count.height)) / 2;
    m_nameLabel->setFrame({ textLeft, nameTop, name.width, name.height });
    m_countLabel->setFrame({ textLeft, nameTop + name.height + NameToCount, count.width, count.height });
    const auto image = m_followButton->currentImage();
    // The button takes the size of the image for its present state; without an image it gets an
    // empty frame.
    const kit::Size button = image ? image->size() : kit::Size {};
    // Placed from the right edge: in a row 320 wide, an image 50 wide starts at 320 - 10 - 50 =
    // 260.
    m_followButton->setFrame({ width - FollowRightMargin - button.width, (height - button.height) / 2, button.width, button.height });
}
