/*
 * Shows a match's goals and corners in a small table, with one row for half time and one for full
 * time. setRecommendDetail follows the tip to its match and the two scores, and writes all four
 * value cells on each call. The table's size does not depend on the tip; doLayout derives every
 * cell from the content width and the fixed header, row and caption column sizes.
 */
#include "tips/RecommendDetailRaceResultView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "service/models/ResRace.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResScore.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"

#include <limits>

namespace {

constexpr double RecommendDetailRaceResultHeaderHeight = 24;
constexpr double RecommendDetailRaceResultRowHeight = 30;
constexpr double NameColumnWidth = 50;
constexpr double LineWidth = 0.5;
constexpr double RecommendDetailRaceResultCaptionFontSize = 11;
constexpr double ValueFontSize = 13;
constexpr const char* ScoreFormat = "%lu : %lu";
constexpr const char* GoalImage = "race_analysis_soccer";
constexpr const char* CornerImage = "race_detail_conner";

// Centred text lets a label fill its whole cell, so layout need not measure these labels.
std::shared_ptr<kit::Label> makeCentredLabel(double size, const kit::Color& color)
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(FontAdditional::defaultFontWithSize(size));
    label->setTextColor(color);
    label->setTextAlignment(kit::TextAlignment::Center);
    return label;
}

// The line has no thickness of its own; doLayout gives it through the frame.
std::shared_ptr<kit::View> makeLine()
{
    auto line = std::make_shared<kit::View>();
    line->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    return line;
}

std::string goals(const std::shared_ptr<ResScore>& score)
{
    // A score of two goals to one gives "2 : 1". A missing score gives "0 : 0", the same text as a
    // score without goals.
    return kit::format(ScoreFormat, { score ? score->hostGoal() : 0ul, score ? score->guestGoal() : 0ul });
}

std::string corners(const std::shared_ptr<ResScore>& score)
{
    // Follows the same pattern as goals, so a missing score gives zero corners for both sides.
    return kit::format(ScoreFormat, { score ? score->hostCorner() : 0ul, score ? score->guestCorner() : 0ul });
}

}

RecommendDetailRaceResultView::RecommendDetailRaceResultView()
    : m_headerBackground(std::make_shared<kit::View>())
    , m_headerLabel(makeCentredLabel(RecommendDetailRaceResultCaptionFontSize, ColorAdditional::analysisGrayColor()))
    , m_analysisLabel(makeCentredLabel(RecommendDetailRaceResultCaptionFontSize, ColorAdditional::analysisGrayColor()))
    , m_actualLabel(makeCentredLabel(RecommendDetailRaceResultCaptionFontSize, ColorAdditional::analysisGrayColor()))
    , m_goalImageView(ImageViewAdditional::imageViewWithImageNamed(GoalImage))
    , m_cornerImageView(ImageViewAdditional::imageViewWithImageNamed(CornerImage))
    , m_halfGoalLabel(makeCentredLabel(ValueFontSize, ColorAdditional::textBlackColor()))
    , m_halfCornerLabel(makeCentredLabel(ValueFontSize, ColorAdditional::textBlackColor()))
    , m_fullGoalLabel(makeCentredLabel(ValueFontSize, ColorAdditional::textBlackColor()))
    , m_fullCornerLabel(makeCentredLabel(ValueFontSize, ColorAdditional::textBlackColor()))
    , m_lineView(makeLine())
    , m_rowLineView(makeLine())
    , m_columnLineView(makeLine())
    , m_middleLineView(makeLine())
{
    headerTitleLabel().setText(kit::localizedString("race_recommend_race_result"));
    m_headerBackground->setBackgroundColor(ColorAdditional::analysisHeaderGrayColor());
    m_headerLabel->setText(kit::localizedString("race_time"));
    // Despite its name, m_analysisLabel captions the first row, which holds the half-time values;
    // m_actualLabel captions the second, with the full-time values.
    m_analysisLabel->setText(kit::localizedString("race_status_ban_chang"));
    m_actualLabel->setText(kit::localizedString("race_status_quan_chang"));
    // The order sets what lies on top: the grey background goes in first, under the captions and
    // pictures of the header, and the lines come last so that no cell covers them.
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>> { m_headerBackground, m_headerLabel, m_analysisLabel, m_actualLabel,
             m_goalImageView, m_cornerImageView, m_halfGoalLabel, m_halfCornerLabel, m_fullGoalLabel, m_fullCornerLabel, m_rowLineView,
             m_columnLineView, m_middleLineView, m_lineView })
        contentView().addSubview(view);
}

void RecommendDetailRaceResultView::setRecommendDetail(std::shared_ptr<ResRecommendDetail> tip)
{
    m_recommendDetail = std::move(tip);
    // Each step passes a null on to the next, so a missing tip, match or score ends in zeros.
    // There is no early return, and the cells never keep the numbers of an earlier tip.
    const auto race = m_recommendDetail ? m_recommendDetail->race() : nullptr;
    const auto half = race ? race->raceHalf() : nullptr;
    const auto end = race ? race->raceEnd() : nullptr;
    m_halfGoalLabel->setText(goals(half));
    m_halfCornerLabel->setText(corners(half));
    m_fullGoalLabel->setText(goals(end));
    m_fullCornerLabel->setText(corners(end));
    setNeedsLayout();
}

double RecommendDetailRaceResultView::getContentViewHeight() const
{
    // The header and two rows make 24 + 60 = 84, whatever the tip holds.
    return RecommendDetailRaceResultHeaderHeight + 2 * RecommendDetailRaceResultRowHeight;
}

void RecommendDetailRaceResultView::doLayout()
{
    // The base goes first, since all columns are computed from the content view's width
    // afterwards.
    HeaderFooterBaseView::doLayout();
    const double width = contentView().bounds().width();
    // The two value columns share what the caption column leaves: at width 320 each is 135 wide,
    // goals from 50 to 185 and corners from 185 to 320.
    const double valueWidth = (width - NameColumnWidth) / 2;
    m_headerBackground->setFrame({ 0, 0, width, RecommendDetailRaceResultHeaderHeight });
    auto place = [](kit::View& view, const kit::Rect& cell) { view.setFrame(cell); };
    place(*m_headerLabel, { 0, 0, NameColumnWidth, RecommendDetailRaceResultHeaderHeight });
    place(*m_analysisLabel, { 0, RecommendDetailRaceResultHeaderHeight, NameColumnWidth, RecommendDetailRaceResultRowHeight });
    place(*m_actualLabel, { 0, RecommendDetailRaceResultHeaderHeight + RecommendDetailRaceResultRowHeight, NameColumnWidth, RecommendDetailRaceResultRowHeight });
    // Pictures keep their own size and are centred, unlike the labels, which fill their cells. A
    // 16 by 16 picture in the goal header cell of 135 by 24 lands at x 109.5 and y 4.
    auto centreImage = [](kit::ImageView& image, const kit::Rect& cell) {
        const auto size = ImageViewAdditional::imageSize(image);
        image.setFrame({ cell.midX() - size.width / 2, cell.midY() - size.height / 2, size.width, size.height });
    };
    // The pictures head the columns in place of text, so they must use the same left edges and
    // width as the values below.
    centreImage(*m_goalImageView, { NameColumnWidth, 0, valueWidth, RecommendDetailRaceResultHeaderHeight });
    centreImage(*m_cornerImageView, { NameColumnWidth + valueWidth, 0, valueWidth, RecommendDetailRaceResultHeaderHeight });
    place(*m_halfGoalLabel, { NameColumnWidth, RecommendDetailRaceResultHeaderHeight, valueWidth, RecommendDetailRaceResultRowHeight });
    place(*m_halfCornerLabel, { NameColumnWidth + valueWidth, RecommendDetailRaceResultHeaderHeight, valueWidth, RecommendDetailRaceResultRowHeight });
    place(*m_fullGoalLabel, { NameColumnWidth, RecommendDetailRaceResultHeaderHeight + RecommendDetailRaceResultRowHeight, valueWidth, RecommendDetailRaceResultRowHeight });
    place(*m_fullCornerLabel, { NameColumnWidth + valueWidth, RecommendDetailRaceResultHeaderHeight + RecommendDetailRaceResultRowHeight, valueWidth, RecommendDetailRaceResultRowHeight });
    // The line lies inside the first row, from 53.5 to 54, so it takes no height from the table.
    m_rowLineView->setFrame({ 0, RecommendDetailRaceResultHeaderHeight + RecommendDetailRaceResultRowHeight - LineWidth, width, LineWidth });
    // Both vertical lines start under the header and span the two rows, 60 in all; each is drawn
    // in the last half point of the column to its left.
    m_columnLineView->setFrame({ NameColumnWidth - LineWidth, RecommendDetailRaceResultHeaderHeight, LineWidth, 2 * RecommendDetailRaceResultRowHeight });
    m_middleLineView->setFrame({ NameColumnWidth + valueWidth - LineWidth, RecommendDetailRaceResultHeaderHeight, LineWidth, 2 * RecommendDetailRaceResultRowHeight });
    // This line runs along the top edge, over the header background, which is why it has to be
    // added after it.
    m_lineView->setFrame({ 0, 0, width, LineWidth });
}
