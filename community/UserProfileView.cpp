/*
 * Builds the profile page's views and works out where they go. The constructor creates the whole
 * tree once, with its colours, fonts and images; setUser later fills in name, photo and rates and
 * asks for layout; layoutSubviews then derives the frames from the current bounds, button image
 * and name. The summary, the rate row and the table are placed in the scroll view's coordinates,
 * the rate views and lines in the rate row's own.
 */
#include "community/UserProfileView.h"

#include "community/RateView.h"
#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "service/models/ResUser.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshScrollView.h"

#include <algorithm>

namespace {

constexpr const char* SummaryColor = "098E67";
// SummaryHeight less RateRowHeight, 150 - 60 = 90, so the row ends exactly where the summary does.
// Change the three together.
constexpr double RateRowTop = 90;
constexpr kit::Rect PhotoFrame { 15, 21, 50, 50 };
// Half of the photo's 50 point side, which makes the square a circle.
constexpr double UserProfilePhotoCornerRadius = 25;
constexpr double UserProfileNameFontSize = 15;
constexpr double NameToPhoto = 15;
constexpr double ActionButtonRight = 10;
// Measured from the summary's top down to the button's lower edge, not up from its bottom. An
// image 30 points high runs from 31 to 61, level with the photo's middle at 21 + 25 = 46.
constexpr double ActionButtonBottom = 61;
constexpr double LineWidth = 0.5;
constexpr const char* UserProfileFollowNormalImage = "user_profile_follow_normal";
constexpr const char* FollowClickImage = "user_profile_follow_click";

}

UserProfileView::UserProfileView(const kit::Rect& frame)
    : kit::View(frame)
    , m_contentView(std::make_shared<RefreshScrollView>())
    , m_summaryView(std::make_shared<kit::View>())
    , m_photoImageView(std::make_shared<kit::ImageView>())
    , m_nameLabel(std::make_shared<kit::Label>())
    , m_actionButton(std::make_shared<LargeClickZoneButton>(kit::ButtonType::Custom))
    , m_rateContentView(std::make_shared<kit::View>())
    , m_weekRateView(std::make_shared<RateView>())
    , m_monthRateView(std::make_shared<RateView>())
    , m_seasonRateView(std::make_shared<RateView>())
    , m_vLineView1(std::make_shared<kit::View>())
    , m_vLineView2(std::make_shared<kit::View>())
    , m_hLineView1(std::make_shared<kit::View>())
    , m_infoTableView(std::make_shared<kit::TableView>(kit::Rect {}, kit::TableViewStyle::Grouped))
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    addSubview(m_contentView);

    m_summaryView->setBackgroundColor(kit::Color::colorWithHexRGB(SummaryColor));
    m_summaryView->setUserInteractionEnabled(true);
    m_photoImageView->layer().setCornerRadius(UserProfilePhotoCornerRadius);
    // The corner radius alone does not cut the picture; clipping does.
    m_photoImageView->setClipsToBounds(true);
    m_nameLabel->setFont(FontAdditional::defaultBoldFontWithSize(UserProfileNameFontSize));
    m_nameLabel->setTextColor(kit::Color::whiteColor());
    m_actionButton->setImage(kit::Image::imageNamed(UserProfileFollowNormalImage), kit::ControlStateNormal);
    m_actionButton->setImage(kit::Image::imageNamed(FollowClickImage), kit::ControlStateSelected);
    m_actionButton->setImage(kit::Image::imageNamed(FollowClickImage), kit::ControlStateHighlighted);
    m_summaryView->addSubview(m_photoImageView);
    m_summaryView->addSubview(m_actionButton);
    m_summaryView->addSubview(m_nameLabel);

    m_rateContentView->setBackgroundColor(kit::Color::whiteColor());
    m_weekRateView->titleLabel().setText(kit::localizedString("week_return_rate"));
    m_monthRateView->titleLabel().setText(kit::localizedString("month_return_rate"));
    m_seasonRateView->titleLabel().setText(kit::localizedString("season_return_rate"));
    for (const auto& line : { m_vLineView1, m_vLineView2, m_hLineView1 })
        line->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    m_rateContentView->addSubview(m_weekRateView);
    m_rateContentView->addSubview(m_monthRateView);
    m_rateContentView->addSubview(m_seasonRateView);
    // The lines go in after the rate views, so they are drawn over them.
    m_rateContentView->addSubview(m_vLineView1);
    m_rateContentView->addSubview(m_vLineView2);
    m_rateContentView->addSubview(m_hLineView1);

    m_infoTableView->setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    m_infoTableView->setSeparatorColor(ColorAdditional::tableViewSeparatorColor());

    m_contentView->addSubview(m_summaryView);
    // Added after the summary because the two overlap: later subviews lie on top, and in the other
    // order the green block would cover the rates.
    m_contentView->addSubview(m_rateContentView);
    m_contentView->addSubview(m_infoTableView);
}

void UserProfileView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const auto bounds = this->bounds();
    const double width = bounds.width();
    m_contentView->setFrame(bounds);
    m_summaryView->setFrame({ 0, 0, width, SummaryHeight });
    m_rateContentView->setFrame({ 0, RateRowTop, width, RateRowHeight });
    m_photoImageView->setFrame(PhotoFrame);

    // The button is as large as the image of its present state, or has no size when there is none.
    const auto image = m_actionButton->currentImage();
    const auto button = image ? image->size() : kit::Size {};
    m_actionButton->setFrame({ width - ActionButtonRight - button.width, ActionButtonBottom - button.height, button.width, button.height });

    // The name needs the photo's and the button's frames, so both are set first. At width 320 with
    // a 60 point wide image, the button starts at 250 and the name at 65 + 15 = 80, which leaves
    // 170: a 200 point name is narrowed to 170, a 90 point one keeps its width.
    const double nameX = m_photoImageView->frame().maxX() + NameToPhoto;
    const double available = m_actionButton->frame().x() - nameX;
    const auto name = m_nameLabel->sizeThatFits({});
    m_nameLabel->setFrame({ nameX, m_photoImageView->frame().midY() - name.height / 2, std::min(name.width, available), name.height });

    const double third = width / 3;
    m_weekRateView->setFrame({ 0, 0, third, RateRowHeight });
    m_monthRateView->setFrame({ third, 0, third, RateRowHeight });
    m_seasonRateView->setFrame({ 2 * third, 0, third, RateRowHeight });
    // Asked for explicitly, so that a rate view is laid out again even when its frame has not
    // changed, as after setUser on a page of the same size.
    for (const auto& rate : { m_weekRateView, m_monthRateView, m_seasonRateView })
        rate->setNeedsLayout();
    // Each upright line takes the last half point of its third: at width 300 the first covers 99.5
    // to 100 and the second 199.5 to 200.
    m_vLineView1->setFrame({ third - LineWidth, 0, LineWidth, RateRowHeight });
    m_vLineView2->setFrame({ 2 * third - LineWidth, 0, LineWidth, RateRowHeight });
    m_hLineView1->setFrame({ 0, RateRowHeight - LineWidth, width, LineWidth });

    // The table takes what the summary leaves, so the content is as high as the page: 568 points
    // give the table 418.
    m_infoTableView->setFrame({ 0, SummaryHeight, width, bounds.height() - SummaryHeight });
}

void UserProfileView::setUser(const ResUser& user)
{
    // A missing name becomes empty text, which also clears the name of a user shown before.
    m_nameLabel->setText(user.userName().value_or(""));
    ImageViewAdditional::setAvatarWithURL(m_photoImageView, user.photo());
    m_weekRateView->setReturnRate(user.weekReturnRate());
    m_monthRateView->setReturnRate(user.monthReturnRate());
    m_seasonRateView->setReturnRate(user.seasonReturnRate());
    // The label's frame follows the width of its text, so a new name needs a new layout.
    setNeedsLayout();
}
