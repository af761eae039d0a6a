/*
 * Puts a ranking content view into a table cell and passes its follow taps to the delegate. The
 * public constructor goes through the protected one, so a subclass can supply other content and
 * keep the same wiring.
 */
#include "tips/RankListRateCell.h"

#include "kit/ui/MemberAction.h"
#include "tips/RankRateCellView.h"

RankListRateCell::RankListRateCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : RankListRateCell(style, std::move(reuseIdentifier), std::make_shared<RankRateCellView>())
{
}

RankListRateCell::RankListRateCell(kit::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<RankListCellBaseView> content)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_rateCellView(std::move(content))
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    contentView()->addSubview(m_rateCellView);
    m_rateCellView->followButton()->addTarget(this, KIT_ACTION(&RankListRateCell::followButtonClick), kit::ControlEventTouchUpInside);
}

void RankListRateCell::followButtonClick(kit::Control*)
{
    // The lock keeps the weakly held delegate alive during the call.
    if (auto delegate = m_delegate.lock())
        delegate->rankListRateCellAddFollowButtonClicked(*this);
}

void RankListRateCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    m_rateCellView->setFrame(bounds());
    // Marked first so that the content is laid out again even when its size has not changed.
    m_rateCellView->setNeedsLayout();
    m_rateCellView->layoutIfNeeded();
}
