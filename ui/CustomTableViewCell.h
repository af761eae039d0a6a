#pragma once

#include "kit/ui/TableViewCell.h"

#include <memory>

namespace kit {
class ImageView;
}

// A row with an icon 8 points from the left, its title 5 points after the icon and a disclosure
// arrow 10 points from the right edge, all centred vertically. The profile screens show or hide
// the arrow per row. Main thread.
class CustomTableViewCell : public kit::TableViewCell {
public:
    explicit CustomTableViewCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    kit::ImageView& arrowImageView() const { return *m_arrowImageView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::ImageView> m_arrowImageView;
};
