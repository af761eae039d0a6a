#pragma once

#include "kit/ui/TableViewCell.h"

#include <memory>

class InputPriceView;

// The price row of a tip's charge section: a coin field titled "price" over the row's content.
class InputPriceTableViewCell : public kit::TableViewCell {
public:
    explicit InputPriceTableViewCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    InputPriceView& inputPriceView() const { return *m_inputPriceView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<InputPriceView> m_inputPriceView;
};
