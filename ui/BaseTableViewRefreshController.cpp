/*
 * Builds the pull-to-refresh table as the screen's own view and answers the base class's questions
 * about it. loadView makes the table; the other methods reach it again through the screen's view,
 * so no second reference has to be kept in step. The row methods here describe an empty list until
 * a subclass overrides them.
 */
#include "ui/BaseTableViewRefreshController.h"

#include "kit/ui/ImageView.h"
#include "ui/ColorAdditional.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/LoadMoreView.h"
#include "ui/LoadingView.h"
#include "ui/RefreshView.h"
#include "ui/TableViewAdditional.h"

#include <algorithm>

BaseTableViewRefreshController::BaseTableViewRefreshController(kit::TableViewStyle style)
    : m_style(style)
{
}

BaseTableViewRefreshController::~BaseTableViewRefreshController() = default;

void BaseTableViewRefreshController::loadView()
{
    auto table = std::make_shared<RefreshTableView>(kit::Rect {}, m_style);
    auto self = sharedAs<BaseTableViewRefreshController>();
    // The table gets weak pointers because the screen owns it through its view; strong ones would
    // keep both alive in a cycle.
    table->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
    table->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    table->setBackgroundView(std::make_shared<kit::ImageView>(kit::Image::imageNamed("table_bg_iphone6")));
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    setView(table);
}

RefreshTableView& BaseTableViewRefreshController::tableView()
{
    // The cast is unchecked, so a subclass that builds its own view must still make it a
    // RefreshTableView.
    return static_cast<RefreshTableView&>(*view());
}

RefreshTableView* BaseTableViewRefreshController::refreshDataView()
{
    // Unlike tableView, this checks the kind and gives null for any other view.
    return dynamic_cast<RefreshTableView*>(view().get());
}

long BaseTableViewRefreshController::numberOfRowsInSection(kit::TableView&, long)
{
    return 0;
}

std::shared_ptr<kit::TableViewCell> BaseTableViewRefreshController::cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return nullptr;
}

bool BaseTableViewRefreshController::hasData()
{
    // Asked of the table's data source, which a list may have given to another object.
    auto& table = tableView();
    auto source = table.dataSource();
    if (!source)
        return false;
    long sections = source->numberOfSectionsInTableView(table);
    // Sections of 0, 3 and 0 rows add up to 3, so there is data; no sections at all leave 0.
    long rows = 0;
    for (long section = 0; section < sections; ++section)
        rows += source->numberOfRowsInSection(table, section);
    return rows > 0;
}

void BaseTableViewRefreshController::beginLoading()
{
    // The last row is noted before the load starts, as the callback can only tell by comparison
    // whether rows came.
    auto before = TableViewAdditional::lastIndexPath(tableView());
    startLoadMore([this, before] {
        auto& table = tableView();
        // A list that was empty before, or whose last row is now another, keeps its offset.
        // Otherwise content 1000 points high in a 600-point table scrolls to 400, and content
        // shorter than the table to 0 instead of a negative offset.
        if (!before || TableViewAdditional::lastIndexPath(table) != before)
            return;
        // No row came: the footer slides out and the last row rests at the bottom edge.
        table.setContentOffset({ 0, std::max(table.contentSize().height - table.frame().height(), 0.0) }, true);
    });
}

void BaseTableViewRefreshController::setIsGrayBackground(bool gray)
{
    m_isGrayBackground = gray;
    auto& table = tableView();
    if (gray) {
        table.setBackgroundView(nullptr);
        table.setBackgroundColor(ColorAdditional::backgroundGrayColor());
    } else {
        table.setBackgroundView(std::make_shared<kit::ImageView>(kit::Image::imageNamed("table_bg_iphone6")));
        table.setBackgroundColor(kit::Color::clearColor());
    }
    kit::Color ring = gray ? kit::Color::colorWithHexRGB("BEC3C5") : kit::Color::whiteColor();
    loadingView()->circleProgressView().setColor(ring);
    table.loadingView().indicator().setColor(ring);
    table.refreshView().indicator().setColor(ring);
    dataEmptyView()->setTitleLabelColor(ring);
    auto refreshImage = kit::Image::imageNamed(gray ? "empty_refresh_gray_normal" : "empty_refresh_normal");
    dataEmptyView()->refreshButton().setBackgroundImage(refreshImage, kit::ControlStateNormal);
    // The grey look uses one picture for both states; the usual look has its own for the selected
    // state.
    dataEmptyView()->refreshButton().setBackgroundImage(gray ? refreshImage : kit::Image::imageNamed("empty_refresh_click"), kit::ControlStateSelected);
}
