#pragma once

#include "kit/ui/CollectionViewCell.h"

#include <memory>

namespace kit {
class Button;
class Label;
}

// A tile of the data centre's strip: a picture button filling the cell and its title, bold white,
// centred near the bottom edge. Main thread.
class DataCenterCollectionViewCell : public kit::CollectionViewCell {
public:
    static constexpr const char* ReuseIdentifier = "RaceDatasCollectionViewCellReuseIdentifier";

    explicit DataCenterCollectionViewCell(const kit::Rect& frame);

    const std::shared_ptr<kit::Button>& button() const { return m_button; }
    const std::shared_ptr<kit::Label>& textLabel() const { return m_textLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Button> m_button;
    std::shared_ptr<kit::Label> m_textLabel;
};
