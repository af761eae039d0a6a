/*
 * Stacks five sections in a scroll view and hands the match to the two that use it. Each layout
 * pass asks every section for its height, places it under the one before and takes the sum as the
 * content height. A section whose height changes therefore needs a new layout pass of this view
 * before the ones below it move.
 */
#include "tips/SubmitRecommendView.h"

#include "service/models/ResRaceDetailData.h"
#include "tips/SubmitRecommendChargeView.h"
#include "tips/SubmitRecommendHeaderView.h"
#include "tips/SubmitRecommendPanKouView.h"
#include "tips/SubmitRecommendReasonView.h"
#include "tips/SubmitRecommendTipsView.h"

#include <array>

SubmitRecommendView::SubmitRecommendView(const kit::Rect& frame)
    : kit::ScrollView(frame)
    , m_tipsView(std::make_shared<SubmitRecommendTipsView>())
    , m_infoHeaderView(std::make_shared<SubmitRecommendHeaderView>())
    , m_panKouView(std::make_shared<SubmitRecommendPanKouView>())
    , m_chargeView(std::make_shared<SubmitRecommendChargeView>())
    , m_reasonView(std::make_shared<SubmitRecommendReasonView>())
{
    m_chargeView->setIsFree(true);
    addSubview(m_tipsView);
    addSubview(m_infoHeaderView);
    addSubview(m_panKouView);
    addSubview(m_chargeView);
    addSubview(m_reasonView);
}

void SubmitRecommendView::setRaceDetailData(std::shared_ptr<ResRaceDetailData> race)
{
    m_raceDetailData = std::move(race);
    m_infoHeaderView->setRaceDetailData(m_raceDetailData);
    m_panKouView->setRaceDetailData(m_raceDetailData);
    // The sections' content has changed, so their heights are asked for again.
    setNeedsLayout();
}

void SubmitRecommendView::layoutSubviews()
{
    kit::ScrollView::layoutSubviews();
    const double width = frame().width();
    const std::array<HeaderFooterBaseView*, 5> sections { m_tipsView.get(), m_infoHeaderView.get(), m_panKouView.get(), m_chargeView.get(), m_reasonView.get() };
    double y = 0;
    for (auto* section : sections) {
        const double height = section->getViewHeight();
        // Sections of 60, 100 and 300 points start at y = 0, 60 and 160. The array's order alone
        // decides the order on screen.
        section->setFrame({ 0, y, width, height });
        section->layoutIfNeeded();
        y += height;
    }
    setContentSize({ width, y });
}
