/*
 * Builds the sections of the tip page once, hands them a tip, and stacks them from top to bottom
 * during layout. setRecommendDetail fills the sections and chooses the stamp, then asks for a
 * layout, because the tip also decides which sections take up room. layoutSubviews carries a
 * running y through the visible sections and ends with it as the scrollable height.
 */
#include "tips/RecommendDetailView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "service/models/ResRecommendDetail.h"
#include "tips/RecommendDetailPanKouView.h"
#include "tips/RecommendDetailRaceResultView.h"
#include "tips/RecommendDetailReasonView.h"
#include "tips/RecommendDetailUserInfoView.h"
#include "tips/RecommendDisplayRules.h"
#include "tips/SubmitRecommendHeaderView.h"
#include "ui/ImageViewAdditional.h"

namespace {

constexpr double RaceInfoLeftMargin = 10;
constexpr double StampRight = 25;
constexpr double StampTop = 70;
constexpr const char* RaceInfoCaptionKey = "race_detail1";

}

RecommendDetailView::RecommendDetailView()
    : m_userInfoView(std::make_shared<RecommendDetailUserInfoView>())
    , m_raceInfoView(std::make_shared<SubmitRecommendHeaderView>())
    , m_raceResultView(std::make_shared<RecommendDetailRaceResultView>())
    , m_yanzhuView(std::make_shared<RecommendDetailPanKouView>())
    , m_reasonView(std::make_shared<RecommendDetailReasonView>())
    , m_resultImageView(std::make_shared<kit::ImageView>())
{
    m_raceInfoView->headerTitleLabel().setText(kit::localizedString(RaceInfoCaptionKey));
    m_raceInfoView->setLeftMargin(RaceInfoLeftMargin);
    addSubview(m_userInfoView);
    addSubview(m_raceInfoView);
    addSubview(m_raceResultView);
    addSubview(m_yanzhuView);
    addSubview(m_reasonView);
    // The stamp lies above everything else.
    addSubview(m_resultImageView);
    m_resultImageView->setHidden(true);
}

void RecommendDetailView::setRecommendDetail(std::shared_ptr<ResRecommendDetail> tip)
{
    m_recommendDetail = std::move(tip);
    if (!m_recommendDetail)
        return;
    m_raceInfoView->setRaceDetailData(m_recommendDetail->race());
    m_userInfoView->setRecommendDetail(m_recommendDetail);
    m_yanzhuView->setRecommendDetail(m_recommendDetail);
    m_reasonView->setRecommendDetail(m_recommendDetail);
    m_raceResultView->setRecommendDetail(m_recommendDetail);
    auto stamp = RecommendDisplayRules::stampImageName(m_recommendDetail->result());
    m_resultImageView->setHidden(!stamp);
    // No stamp name means the tip is not settled; the image is cleared as well as hidden, so no
    // earlier picture lingers.
    m_resultImageView->setImage(stamp ? kit::Image::imageNamed(*stamp) : nullptr);
    setNeedsLayout();
}

void RecommendDetailView::layoutSubviews()
{
    kit::ScrollView::layoutSubviews();
    const double width = bounds().width();
    // With no tip the page counts as not settled, which keeps the result panel out.
    const long result = m_recommendDetail ? m_recommendDetail->result() : NotSettled;
    // Places a section at y with its own computed height and returns its bottom edge, where the
    // next one starts: a section 50 high placed at 0 returns 50.
    auto stack = [width](HeaderFooterBaseView& section, double y) {
        section.setFrame({ 0, y, width, section.getViewHeight() });
        section.setNeedsLayout();
        return section.frame().maxY();
    };
    double y = stack(*m_userInfoView, 0);
    y = stack(*m_raceInfoView, y);
    // A draw has code 0 and still shows the panel; just -100 and -50 leave it out. A hidden
    // section does not advance y, so the next one closes the gap.
    const bool showsResult = result != NotSettled && result != Void;
    m_raceResultView->setHidden(!showsResult);
    if (showsResult)
        y = stack(*m_raceResultView, y);
    y = stack(*m_yanzhuView, y);
    const bool showsReason = m_recommendDetail && m_recommendDetail->reason() && !m_recommendDetail->reason()->empty();
    m_reasonView->setHidden(!showsReason);
    if (showsReason)
        y = stack(*m_reasonView, y);
    // Needs the final y, so it follows the last section. The stamp is placed afterwards and does
    // not count towards the height.
    setContentSize({ width, y });
    const auto stampSize = ImageViewAdditional::imageSize(*m_resultImageView);
    m_resultImageView->setFrame({ width - StampRight - stampSize.width, StampTop, stampSize.width, stampSize.height });
}
