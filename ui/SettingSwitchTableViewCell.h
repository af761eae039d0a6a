#pragma once

#include "kit/ui/TableViewCell.h"

#include <memory>

namespace kit {
class Switch;
}
class SettingSwitchTableViewCell;

// Told of taps on a switch row's switch; optional. The delegate reads the switch's value.
class SettingSwitchTableViewCelllDelegate {
public:
    virtual ~SettingSwitchTableViewCelllDelegate() = default;
    virtual void settingSwitchTableViewCellSwitchButtonClicked(SettingSwitchTableViewCell&) { }
};

// A row with a title at leftMargin and an on/off switch 10 points from the right edge, centred
// vertically. Only a finger's tap on the switch tells the delegate; a value set by code tells
// nobody. The delegate is held weakly. Main thread.
class SettingSwitchTableViewCell : public kit::TableViewCell {
public:
    explicit SettingSwitchTableViewCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    kit::Switch& switchButton() const { return *m_switchButton; }
    double leftMargin() const { return m_leftMargin; }
    // Takes effect at the next layout.
    void setLeftMargin(double margin);
    std::shared_ptr<SettingSwitchTableViewCelllDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<SettingSwitchTableViewCelllDelegate> delegate) { m_delegate = std::move(delegate); }

    void switchButtonClick(kit::Switch*);
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Switch> m_switchButton;
    double m_leftMargin = 0;
    std::weak_ptr<SettingSwitchTableViewCelllDelegate> m_delegate;
};
