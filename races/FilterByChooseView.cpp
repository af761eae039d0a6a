/*
 * Offers the choice between searching by league and by team, and keeps the answer as a number in
 * m_searchByType. The cells read that number to mark the chosen row, and a tap writes it, tells
 * the delegate and closes the chooser. The table shows its rows only after wireTable has made this
 * view its data source and delegate.
 */
#include "races/FilterByChooseView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <algorithm>

namespace {

constexpr double RowFontSize = 13;
constexpr double HeadHeight = 44;
constexpr double MaximumShare = 0.85;
constexpr int64_t LeagueType = 1;
constexpr int64_t TeamType = 2;

}

FilterByChooseView::FilterByChooseView()
    : PresentTableChooseView(kit::TableViewStyle::Plain)
{
    auto& table = tableView();
    table.registerClass<kit::TableViewCell>(CellIdentifier);
    table.setSeparatorColor(ColorAdditional::tableViewSeparatorColor());
    table.setBackgroundColor(ColorAdditional::backgroundGrayColor());
    headView().setHidden(true);
    setBackgroundColor(kit::Color::clearColor());
}

void FilterByChooseView::wireTable()
{
    // shared_from_this needs an existing shared owner, which is why this work cannot be done in
    // the constructor.
    auto self = std::dynamic_pointer_cast<FilterByChooseView>(shared_from_this());
    tableView().setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView().setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    tableView().reloadData();
}

long FilterByChooseView::numberOfRowsInSection(kit::TableView&, long)
{
    return 2;
}

std::shared_ptr<kit::TableViewCell> FilterByChooseView::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<kit::TableViewCell>(CellIdentifier, indexPath);
    if (!cell)
        return cell;
    const int64_t type = indexPath.row == 0 ? LeagueType : TeamType;
    // A stored type other than 1 marks the team row, so exactly one row is chosen whatever the
    // number: 0 or 7 shows as "team".
    const bool chosen = type == m_searchByType || (type == TeamType && m_searchByType != LeagueType);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->textLabel()->setBackgroundColor(kit::Color::whiteColor());
    cell->textLabel()->setFont(FontAdditional::defaultFontWithSize(RowFontSize));
    cell->textLabel()->setText(kit::localizedString(type == LeagueType ? "league" : "team"));
    cell->textLabel()->setTextColor(chosen ? ColorAdditional::textGreenColor() : ColorAdditional::textGrayColor());
    // The null accessory matters for a reused cell, which would otherwise keep the check mark of
    // the row it showed before.
    cell->setAccessoryView(chosen ? std::make_shared<kit::ImageView>(kit::Image::imageNamed("Checkmark")) : nullptr);
    return cell;
}

void FilterByChooseView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Stored before the delegate is told, so that the delegate reads the new type from the view it
    // is handed.
    m_searchByType = indexPath.row == 0 ? LeagueType : TeamType;
    if (auto owner = delegate())
        owner->presentChooseViewDidChose(*this);
    dismissAnimated(true);
}

double FilterByChooseView::headViewHeight() const
{
    return HeadHeight;
}

kit::Size FilterByChooseView::chooseViewSize() const
{
    return { bounds().width(), RowsHeight };
}

kit::Rect FilterByChooseView::contentFrame() const
{
    // The height is 132 (88 for the rows and 44 for the head) unless 85% of the view is less: a
    // view 400 high gives 132, one 120 high gives 102.
    return { 0, PanelTop, bounds().width(), std::min(MaximumShare * bounds().height(), RowsHeight + HeadHeight) };
}

void FilterByChooseView::layoutSubviews()
{
    PresentTableChooseView::layoutSubviews();
    // Runs after the base layout to put the table at the very top, leaving no room for the hidden
    // head view.
    tableView().setFrame({ 0, 0, chooseViewSize().width, RowsHeight });
}
