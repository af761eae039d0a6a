/*
 * Adds three hairlines to the shared match row. They are made once in the constructor and placed
 * again on each layout from the white card's frame, while setIsFirstRow only switches the top one.
 */
#include "detail/RaceHistoryTableViewCell.h"

#include "ui/ColorAdditional.h"
#include "ui/ScreenSize.h"

namespace {

constexpr double NarrowInset = 6;
constexpr double Inset = 8.5;
constexpr double RaceHistoryLineWidth = 0.5;

}

RaceHistoryTableViewCell::RaceHistoryTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : RaceTableViewCell(style, std::move(reuseIdentifier))
{
    auto line = [this] {
        auto made = std::make_shared<kit::View>();
        made->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
        contentView()->addSubview(made);
        return made;
    };
    m_topLineView = line();
    m_leftLineView = line();
    m_rightLineView = line();
    // Hides the top line, which is made visible like the others.
    setIsFirstRow(false);
}

void RaceHistoryTableViewCell::setIsFirstRow(bool isFirstRow)
{
    m_isFirstRow = isFirstRow;
    m_topLineView->setHidden(!isFirstRow);
}

void RaceHistoryTableViewCell::layoutSubviews()
{
    RaceTableViewCell::layoutSubviews();
    const double x = ScreenSize::isNarrow() ? NarrowInset : Inset;
    // Read after the base layout, which comes first so that the card's frame is current.
    kit::Rect card = whiteBackgroundView()->frame();
    m_topLineView->setFrame({ x, 0, card.width(), RaceHistoryLineWidth });
    m_leftLineView->setFrame({ x, 0, RaceHistoryLineWidth, card.height() });
    // Set back by its own width to stay inside the card: a right edge of 311.5 puts the line at
    // 311.
    m_rightLineView->setFrame({ card.maxX() - RaceHistoryLineWidth, 0, RaceHistoryLineWidth, card.height() });
}
