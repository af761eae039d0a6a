/*
 * Lists a tip's market, pick and price as title and value rows, with a fourth row for the stake.
 * setRecommendDetail settles ownership first, and that one flag drives both the stake row's
 * visibility and the height from getContentViewHeight. The height can therefore change with each
 * tip and has to be read after the tip is set.
 */
#include "tips/RecommendDetailPanKouView.h"

#include "kit/base/Localization.h"
#include "service/models/ResRecommendDetail.h"
#include "tips/RecommendDisplayRules.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double RowTop = 5;
constexpr double RecommendDetailPanKouRowHeight = 26;
// Four rows of 26 with 5 above and below make 114, and three make 88, so both heights must follow
// any change to the row height or top margin.
constexpr double OwnerContentHeight = 114;
constexpr double ContentHeight = 88;
constexpr double StakeFontSize = 13;
// "stake gold，return coins gold" with a full-width comma.
constexpr const char* ReturnSeparator = "，";

std::shared_ptr<TwoLabelView> makeRow(const char* titleKey)
{
    auto row = std::make_shared<TwoLabelView>();
    row->leftLabel()->setText(kit::localizedString(titleKey));
    return row;
}

}

RecommendDetailPanKouView::RecommendDetailPanKouView()
    : m_typeView(makeRow("recommend_type_1"))
    , m_yazhuView(makeRow("recommend_content_1"))
    , m_chargeView(makeRow("recommend_charge_1"))
    , m_yazhuCoinView(makeRow("recommend_price_1"))
{
    headerTitleLabel().setText(kit::localizedString("race_recommend_pankou_title"));
    m_yazhuView->rightLabel()->setTextColor(ColorAdditional::textRedColor());
    for (const auto& row : { m_typeView, m_yazhuView, m_chargeView, m_yazhuCoinView })
        contentView().addSubview(row);
    // Matches the initial false of m_isShowYazhuCoin, as no setter has run yet.
    m_yazhuCoinView->setHidden(true);
}

void RecommendDetailPanKouView::setIsShowYazhuCoin(bool show)
{
    m_isShowYazhuCoin = show;
    m_yazhuCoinView->setHidden(!show);
    setNeedsLayout();
}

void RecommendDetailPanKouView::setRecommendDetail(std::shared_ptr<ResRecommendDetail> tip)
{
    m_recommendDetail = std::move(tip);
    if (!m_recommendDetail)
        return;
    const auto& detail = *m_recommendDetail;
    // Ownership decides anew for each tip and overrides an earlier call to setIsShowYazhuCoin.
    setIsShowYazhuCoin(RecommendDisplayRules::isOwnedByViewer(detail));
    m_typeView->rightLabel()->setText(detail.type().value_or(""));
    // The detail decides for itself whether the pick shows, from the tip's own match.
    m_yazhuView->rightLabel()->setText(RecommendDisplayRules::pickText(detail, RecommendDisplayRules::raceStatusOf(detail)));
    if (RecommendDisplayRules::isCharged(detail)) {
        m_chargeView->rightLabel()->setText(detail.chargeCoin().value_or("") + kit::localizedString("gold"));
        m_chargeView->rightLabel()->setTextColor(ColorAdditional::textRedColor());
    } else {
        m_chargeView->rightLabel()->setText(kit::localizedString("free"));
        m_chargeView->rightLabel()->setTextColor(ColorAdditional::textGreenColor());
    }
    const auto gold = kit::localizedString("gold");
    const auto regular = FontAdditional::defaultFontWithSize(StakeFontSize);
    // The stake text is built for every tip, but it shows only while the row is visible.
    kit::AttributedString stake(detail.yazhuCoin().value_or("") + gold, { regular, ColorAdditional::textBlackColor() });
    // A stake of 100 that returned 190 reads as 100 gold, the separator, the word for return and
    // 190 gold. With no returned coins only the stake stands.
    if (RecommendDisplayRules::isNonZeroCoin(detail.resultCoin())) {
        // Only the returned coins, the last number, are bold and red.
        stake.append(ReturnSeparator + kit::localizedString("return"), { regular, ColorAdditional::textBlackColor() });
        stake.append(detail.resultCoin().value_or(""), { FontAdditional::defaultBoldFontWithSize(StakeFontSize), ColorAdditional::textRedColor() });
        stake.append(gold, { regular, ColorAdditional::textBlackColor() });
    }
    m_yazhuCoinView->rightLabel()->setAttributedText(stake);
    setNeedsLayout();
}

double RecommendDetailPanKouView::getContentViewHeight() const
{
    return m_isShowYazhuCoin ? OwnerContentHeight : ContentHeight;
}

void RecommendDetailPanKouView::doLayout()
{
    // The base runs first because the content view's width is read right after it.
    HeaderFooterBaseView::doLayout();
    const double width = contentView().bounds().width();
    double y = RowTop;
    // The rows start at 5, 31, 57 and 83. The stake row is placed even when hidden, and being last
    // it leaves no hole between the others.
    for (const auto& row : { m_typeView, m_yazhuView, m_chargeView, m_yazhuCoinView }) {
        row->setFrame({ 0, y, width, RecommendDetailPanKouRowHeight });
        // Asks for a new pass inside the row even when its frame stays the same, as after a mere
        // change of text.
        row->setNeedsLayout();
        y += RecommendDetailPanKouRowHeight;
    }
}
