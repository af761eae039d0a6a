#pragma once

#include "kit/ui/TableViewCell.h"
#include "races/HotRaceView.h"

#include <memory>

class HotRaceCell;

// Told of a tap on a hot match card's star once somebody is logged in.
class HotRaceCellDelegate {
public:
    virtual ~HotRaceCellDelegate() = default;
    virtual void hotRaceCellAddFavButtonClicked(HotRaceCell&) = 0;
};

// The row of the hot matches list: one HotRaceView over its whole content, without a selection
// highlight. A tap on the card's star opens the login screen when nobody is logged in, else tells
// the delegate (held weakly). Main thread.
class HotRaceCell : public kit::TableViewCell {
public:
    static constexpr double RowHeight = 89;

    explicit HotRaceCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    const std::shared_ptr<HotRaceView>& hotRaceView() const { return m_hotRaceView; }
    void setDelegate(std::weak_ptr<HotRaceCellDelegate> delegate) { m_delegate = std::move(delegate); }

    void addFavButtonClick(kit::Control*);
    void layoutSubviews() override;

private:
    std::shared_ptr<HotRaceView> m_hotRaceView;
    std::weak_ptr<HotRaceCellDelegate> m_delegate;
};
