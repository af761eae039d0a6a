/*
 * Adds a possession bar to the four bars of the base class. The overriding setters call the base
 * version first and then treat the extra bar by itself. The figures passed to setAttackData decide
 * whether the bar shows, and getViewHeight follows that decision, so the height is to be read
 * after the figures are set.
 */
#include "detail/RaceAttackDataWithQiuQuanView.h"

#include "kit/base/Localization.h"

namespace {

// The two heights differ by 32, one RowHeight.
constexpr double HeightWithPossession = 179;
constexpr double HeightWithoutPossession = 147;

}

RaceAttackDataWithQiuQuanView::RaceAttackDataWithQiuQuanView()
    : RaceAttackDataWithQiuQuanView(kit::Rect {})
{
}

RaceAttackDataWithQiuQuanView::RaceAttackDataWithQiuQuanView(const kit::Rect& frame)
    : RaceAttackDataContentView(frame)
{
    m_qiuQuanView = std::make_shared<RaceAttackDataView>();
    m_qiuQuanView->setTitle(kit::localizedString("race_detail_attact_qiuquan"));
    m_qiuQuanView->setIsShowPercentage(true);
    m_qiuQuanView->setHidden(true);
    addSubview(m_qiuQuanView);
}

std::vector<RaceAttackDataView*> RaceAttackDataWithQiuQuanView::rows() const
{
    auto all = RaceAttackDataContentView::rows();
    all.push_back(m_qiuQuanView.get());
    return all;
}

void RaceAttackDataWithQiuQuanView::setAttackData(std::shared_ptr<ResAttack> attackData)
{
    RaceAttackDataContentView::setAttackData(attackData);
    // Null data counts as 0 and 0, which hides the bar.
    long host = attackData ? attackData->hostQiuQuan() : 0;
    long guest = attackData ? attackData->guestQiuQuan() : 0;
    m_isShowQiuQuan = host != 0 || guest != 0;
    m_qiuQuanView->setHidden(!m_isShowQiuQuan);
    m_qiuQuanView->setHostCount(host, guest);
}

void RaceAttackDataWithQiuQuanView::setTextColor(const kit::Color& color)
{
    RaceAttackDataContentView::setTextColor(color);
    m_qiuQuanView->setTextColor(color);
}

void RaceAttackDataWithQiuQuanView::setIsShowPercentage(bool isShowPercentage)
{
    RaceAttackDataContentView::setIsShowPercentage(isShowPercentage);
    // rows() includes this bar, so the base call may have changed its flag; it goes back to
    // percent here, ahead of the next setHostCount.
    m_qiuQuanView->setIsShowPercentage(true);
}

double RaceAttackDataWithQiuQuanView::getViewHeight() const
{
    return m_isShowQiuQuan ? HeightWithPossession : HeightWithoutPossession;
}
