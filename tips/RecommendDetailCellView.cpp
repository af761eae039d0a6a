/*
 * Turns one tip into the texts, colours and pictures of a list row and arranges them.
 * setRecommendDetail reads m_raceStatus while it fills the row, and setRaceStatus alone redraws
 * nothing, so a new phase shows only after the tip is set again. Layout measures the filled
 * labels, and each later frame builds on earlier ones: the name on the market line and photo, the
 * time on the name, the button on both.
 */
#include "tips/RecommendDetailCellView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "service/DateHelpers.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "tips/RecommendDisplayRules.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double LineFontSize = 12;
constexpr double RecommendDetailCellNameFontSize = 11;
constexpr double ResultFontSize = 14;
constexpr double TimeFontSize = 9;
constexpr double RecommendDetailCellPhotoSize = 25;
constexpr double PhotoCornerRadius = 12;
constexpr double RightMargin = 10;
constexpr double PhotoTop = 7;
constexpr double NameToPhoto = 7;
constexpr double NameTop = 9;
constexpr double NameToTime = 2;
constexpr double MarketToName = 10;
constexpr double ResultBottom = 10;
// Three stacked lines have four gaps, above, between and below them, so each takes a quarter of
// the free height.
constexpr double GapShare = 0.25;
constexpr const char* TodayFormat = "HH:mm";
constexpr const char* OtherDayFormat = "MM/dd";

kit::Size fitted(const kit::Label& label)
{
    constexpr double Unbounded = std::numeric_limits<double>::max();
    return label.sizeThatFits({ Unbounded, Unbounded });
}

std::shared_ptr<kit::Label> makeLabel(double size, const kit::Color& color)
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(FontAdditional::defaultFontWithSize(size));
    label->setTextColor(color);
    return label;
}

}

RecommendDetailCellView::RecommendDetailCellView()
    : m_leftContentView(std::make_shared<kit::View>())
    , m_typeImageView(std::make_shared<kit::ImageView>())
    , m_rightContentView(std::make_shared<kit::View>())
    , m_pankouTypeLabel(makeLabel(LineFontSize, ColorAdditional::textBlackColor()))
    , m_yazhuContentLabel(makeLabel(LineFontSize, ColorAdditional::textBlackColor()))
    , m_chargeTypeLabel(makeLabel(LineFontSize, ColorAdditional::textBlackColor()))
    , m_nameLabel(makeLabel(RecommendDetailCellNameFontSize, ColorAdditional::textBlackColor()))
    , m_photoImageView(std::make_shared<kit::ImageView>())
    , m_resultLabel(makeLabel(ResultFontSize, ColorAdditional::textRedColor()))
    , m_timeLabel(makeLabel(TimeFontSize, ColorAdditional::textGrayColor()))
    , m_userInfoClickButton(std::make_shared<kit::Button>())
{
    addSubview(m_leftContentView);
    m_leftContentView->addSubview(m_typeImageView);
    addSubview(m_rightContentView);
    m_photoImageView->layer().setCornerRadius(PhotoCornerRadius);
    // Without clipping, the picture would show square corners despite the layer's radius.
    m_photoImageView->setClipsToBounds(true);
    // The list type is spelled out because the elements have different view types. The button
    // comes last and so lies over the name and photo it covers.
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>> { m_pankouTypeLabel, m_yazhuContentLabel, m_chargeTypeLabel,
             m_nameLabel, m_photoImageView, m_resultLabel, m_timeLabel, m_userInfoClickButton })
        m_rightContentView->addSubview(view);
}

void RecommendDetailCellView::setIsShowUserInfo(bool show)
{
    // Only the flag changes here; the layout pass hides or shows the author views.
    m_isShowUserInfo = show;
    setNeedsLayout();
}

void RecommendDetailCellView::setRecommendDetail(std::shared_ptr<ResRecommendDetail> tip)
{
    m_recommendDetail = std::move(tip);
    if (!m_recommendDetail)
        return;
    const auto& tip_ = *m_recommendDetail;

    // A reused row never keeps the picture of its last tip: an unknown market shows none.
    auto picture = RecommendDisplayRules::marketImageName(tip_.type());
    m_typeImageView->setImage(picture ? kit::Image::imageNamed(*picture) : nullptr);

    m_pankouTypeLabel->setText(kit::localizedString("recommend_type") + DisplayText::name(tip_.type()));

    const auto chargeTitle = kit::localizedString("recommend_charge");
    const auto font = FontAdditional::defaultFontWithSize(LineFontSize);
    // One attributed text keeps the title black while the price after it is red or the word for
    // free is green.
    kit::AttributedString price(chargeTitle, { font, ColorAdditional::textBlackColor() });
    if (RecommendDisplayRules::isCharged(tip_))
        price.append(DisplayText::name(tip_.chargeCoin()) + kit::localizedString("gold"), { font, ColorAdditional::textRedColor() });
    else
        price.append(kit::localizedString("free"), { font, ColorAdditional::textGreenColor() });
    m_chargeTypeLabel->setAttributedText(price);

    // The phase comes from the row, as the list set it, and not from the tip's own match.
    m_yazhuContentLabel->setText(kit::localizedString("recommend_content") + DisplayText::name(RecommendDisplayRules::pickText(tip_, m_raceStatus)));

    // A tip without an author shows no author.
    const auto& owner = tip_.owner();
    ImageViewAdditional::setAvatarWithURL(m_photoImageView, owner ? owner->photo() : std::nullopt);
    m_nameLabel->setText(owner ? DisplayText::name(owner->userName()) : std::string());

    std::string time;
    // A tip posted today shows a time such as "18:30", an older one a date such as "05/21";
    // without a posting time the label is emptied.
    if (tip_.addTime())
        time = DateHelpers::stringWithFormat(*tip_.addTime(), DateHelpers::isToday(*tip_.addTime()) ? TodayFormat : OtherDayFormat).value_or("");
    m_timeLabel->setText(time);

    auto result = RecommendDisplayRules::result(tip_.result());
    m_resultLabel->setText(result ? kit::localizedString(result->key) : std::string());
    // The red fallback also clears the colour a reused row had from its last result.
    m_resultLabel->setTextColor(result ? result->color : ColorAdditional::textRedColor());
    // The text is filled in any phase, but only a finished match shows it.
    m_resultLabel->setHidden(m_raceStatus != RecommendDisplayRules::PhaseFinished);
    setNeedsLayout();
}

void RecommendDetailCellView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    // The left part is a square with the row's height as its side: a 375 by 80 row leaves 295 on
    // the right. A row narrower than it is high gives zero, not a negative width.
    const double rightWidth = std::max(0.0, width - height);
    m_leftContentView->setFrame({ 0, 0, height, height });
    m_rightContentView->setFrame({ height, 0, rightWidth, height });
    const auto pictureSize = ImageViewAdditional::imageSize(*m_typeImageView);
    m_typeImageView->setFrame({ (height - pictureSize.width) / 2, (height - pictureSize.height) / 2, pictureSize.width, pictureSize.height });

    const auto market = fitted(*m_pankouTypeLabel);
    const auto pick = fitted(*m_yazhuContentLabel);
    const auto price = fitted(*m_chargeTypeLabel);
    // At height 80 with three lines of 14, 38 is free and each gap is 9.5; the lines start at 9.5,
    // 33 and 56.5, leaving 9.5 below.
    const double gap = (height - market.height - pick.height - price.height) * GapShare;
    m_pankouTypeLabel->setFrame({ 0, gap, market.width, market.height });
    m_yazhuContentLabel->setFrame({ 0, m_pankouTypeLabel->frame().maxY() + gap, pick.width, pick.height });
    m_chargeTypeLabel->setFrame({ 0, m_yazhuContentLabel->frame().maxY() + gap, price.width, price.height });

    const auto result = fitted(*m_resultLabel);
    // Placed from the right and bottom edges, so a longer result grows to the left.
    m_resultLabel->setFrame({ rightWidth - RightMargin - result.width, height - ResultBottom - result.height, result.width, result.height });

    m_photoImageView->setHidden(!m_isShowUserInfo);
    m_nameLabel->setHidden(!m_isShowUserInfo);
    m_userInfoClickButton->setHidden(!m_isShowUserInfo);
    const auto time = fitted(*m_timeLabel);
    // Without the author block the time sits at the right edge, level with the middle of the
    // market line. The hidden author views need no frames, so the layout ends here.
    if (!m_isShowUserInfo) {
        m_timeLabel->setFrame({ rightWidth - RightMargin - time.width, m_pankouTypeLabel->frame().midY() - time.height / 2, time.width, time.height });
        return;
    }
    m_photoImageView->setFrame({ rightWidth - RightMargin - RecommendDetailCellPhotoSize, PhotoTop, RecommendDetailCellPhotoSize, RecommendDetailCellPhotoSize });
    const double photoLeft = m_photoImageView->frame().x();
    // With a right part of 295 the photo starts at 260. If the market line ends at 80, the name
    // has 253 - 90 = 163, which keeps it off the market text.
    const double nameRoom = std::max(0.0, (photoLeft - NameToPhoto) - (m_pankouTypeLabel->frame().maxX() + MarketToName));
    auto name = m_nameLabel->sizeThatFits({ nameRoom, std::numeric_limits<double>::max() });
    // Caps the name in case the label measures wider than the room it was offered.
    name.width = std::min(name.width, nameRoom);
    m_nameLabel->setFrame({ photoLeft - NameToPhoto - name.width, NameTop, name.width, name.height });
    // The time hangs under the name and shares its right edge, so the name's frame must be set
    // first.
    m_timeLabel->setFrame({ photoLeft - NameToPhoto - time.width, m_nameLabel->frame().maxY() + NameToTime, time.width, time.height });
    // The tap area runs from the name's left edge to the photo's right: a 40-wide name starts at
    // 213 and the photo ends at 285, giving 72.
    const double buttonLeft = m_nameLabel->frame().x();
    m_userInfoClickButton->setFrame({ buttonLeft, PhotoTop, m_photoImageView->frame().maxX() - buttonLeft, RecommendDetailCellPhotoSize });
}
