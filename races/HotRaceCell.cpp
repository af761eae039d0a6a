/*
 * Wraps a hot match card in a table row and passes taps on its star to the delegate.
 */
#include "races/HotRaceCell.h"

#include "kit/ui/MemberAction.h"
#include "ui/AccountGates.h"

HotRaceCell::HotRaceCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_hotRaceView(std::make_shared<HotRaceView>())
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    contentView()->addSubview(m_hotRaceView);
    m_hotRaceView->addFavButton()->addTarget(this, KIT_ACTION(&HotRaceCell::addFavButtonClick), kit::ControlEventTouchUpInside);
}

void HotRaceCell::addFavButtonClick(kit::Control*)
{
    // A closed gate ends the tap here, so the delegate is not told and the user has to tap again
    // after logging in.
    if (!AccountGates::loginGate())
        return;
    if (auto delegate = m_delegate.lock())
        delegate->hotRaceCellAddFavButtonClicked(*this);
}

void HotRaceCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    m_hotRaceView->setFrame(contentView()->bounds());
    // Makes the card lay out again within this pass even when its frame has not changed.
    m_hotRaceView->setNeedsLayout();
    m_hotRaceView->layoutIfNeeded();
}
