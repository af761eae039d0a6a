#pragma once

#include "kit/ui/TableViewCell.h"

#include <memory>

namespace kit {
class Button;
}

// A row inviting the user to bind an account: a bold title over a red detail line, at `leftMargin`
// and spread over the row's height in three equal gaps, and a small green "band" button 10 points
// from the right edge, centred vertically. The row attaches no action to its button; each owner
// adds its own. Made in the subtitle style. Main thread.
class GuestBandTipsTableViewCell : public kit::TableViewCell {
public:
    static constexpr double DefaultLeftMargin = 15;
    static constexpr kit::Size BandButtonSize { 60, 30 };

    explicit GuestBandTipsTableViewCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Subtitle, std::string reuseIdentifier = {});

    const std::shared_ptr<kit::Button>& bandButton() const { return m_bandButton; }
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double margin);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Button> m_bandButton;
    double m_leftMargin = DefaultLeftMargin;
};
