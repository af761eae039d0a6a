/*
 * Wraps a coin field in a table cell, giving it its title once at construction and stretching it
 * over the cell's content on each layout.
 */
#include "tips/InputPriceTableViewCell.h"

#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "tips/InputPriceView.h"

namespace {

constexpr const char* TitleKey = "price";

}

InputPriceTableViewCell::InputPriceTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_inputPriceView(std::make_shared<InputPriceView>())
{
    m_inputPriceView->titleLabel().setText(kit::localizedString(TitleKey));
    contentView()->addSubview(m_inputPriceView);
}

void InputPriceTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    // Runs after the base's layout, so that the content view's bounds are read afterwards.
    m_inputPriceView->setFrame(contentView()->bounds());
}
