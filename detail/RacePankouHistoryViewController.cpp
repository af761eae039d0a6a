/*
 * Fills one table with the odds snapshots of the chosen market. Every refresh runs through
 * handleDataSource, which rebuilds the row list from three pieces of state: the record, m_market
 * and m_isShowHalf. A tap on the bar or a new record arrives by way of the bar's selection, which
 * first resets the half switch, while a tap on the floating button flips that switch alone. The
 * table callbacks then read only the rebuilt list and the market. The button is a subview of the
 * table, so its position has to be corrected as the table scrolls.
 */
#include "detail/RacePankouHistoryViewController.h"

#include "detail/PanKouHistoryTableViewCell.h"
#include "detail/PanKouHistoryTableViewHeaderView.h"
#include "detail/RaceDetailTabEmptyView.h"
#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/Image.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TableView.h"
#include "service/KXConfigManager.h"
#include "ui/FontAdditional.h"
#include "ui/ViewPosition.h"

namespace {

constexpr const char* RacePankouHistoryCellIdentifier = "RacePankouHistoryTableViewCellReuseIdentifier";
constexpr const char* HeaderIdentifier = "RacePankouHistoryTableSectionHeaderViewCellReuseIdentifier";
constexpr const char* RacePankouHistoryPageName = "race_detail_pankou";
constexpr const char* HalfClickEvent = "race_detail_pankou_half";
constexpr const char* RacePankouHistoryEmptyImage = "race_pankou_empty";
constexpr const char* HalfButtonImage = "pankou_half_choose_button";
constexpr const char* RacePankouHistoryOddRowColor = "F1F3F4";
constexpr const char* FirstHalfState = "F";
constexpr double RacePankouHistoryBarFontSize = 12;
constexpr double HalfButtonFontSize = 15;
constexpr double HalfButtonRight = 10;
constexpr double HalfButtonBottom = 20;

// The strings are localization keys, except picture, which names an image. columnKeys fill label1
// to label3 of the section header in that order, and titleKey doubles as the analytics event name.
struct MarketLook {
    const char* titleKey;
    const char* picture;
    const char* columnKeys[3];
};

// Indexed both by the bar's button index and by the value of Market, so the rows must keep the
// order of that enum. A further market needs a row here, a case in handleDataSource and a new
// upper bound in selectToolBarSelectedButtonDidChanged, which now ends at WinLose.
constexpr MarketLook Markets[] = {
    { "race_pankou_rang", "race_analysis_soccer", { "race_host", "race_pankou_rang", "race_guest" } },
    { "race_pankou_daxiao", "race_analysis_soccer", { "race_big", "race_pankou_daxiao", "race_small" } },
    { "race_pankou_corner", "race_detail_conner", { "race_up", "race_pankou_corner", "race_low" } },
    { "race_pankou_winlose", "race_analysis_soccer", { "race_win", "race_ping", "race_defeated" } },
};

// Turns a list of one market's type into pointers to the common base, so that a single row list
// can serve every market. A missing list gives an empty vector, the same as a list without
// elements.
template<typename T>
std::vector<std::shared_ptr<ResPanKouDataBase>> snapshots(const ModelList<T>& list)
{
    std::vector<std::shared_ptr<ResPanKouDataBase>> out;
    if (list)
        out.assign(list->begin(), list->end());
    return out;
}

template<typename T>
bool isEmpty(const ModelList<T>& list)
{
    return !list || list->empty();
}

// Looks at the front element alone, which is the newest snapshot. If that one has no line the
// answer is false, even when older snapshots have one. `line` is a pointer to the getter to ask,
// since each market keeps its line under a different name.
template<typename T, typename Line>
bool firstHasLine(const ModelList<T>& list, Line line)
{
    return list && !list->empty() && list->front() && ((*list->front()).*line)().has_value();
}

}

RacePankouHistoryViewController::RacePankouHistoryViewController()
    : BaseTableViewController(kit::TableViewStyle::Grouped)
{
}

// The state is compared as an optional, so a record without one never equals "F". A line in one
// market is enough for all: with only a half-time corner line present, the handicap market also
// starts on half time.
bool RacePankouHistoryViewController::defaultShowsHalf(const ResRaceDetailData* record, bool showHalfPankou)
{
    if (!showHalfPankou || !record || record->statusString() != std::optional<std::string>(FirstHalfState) || record->raceStatus() != ResRace::Live)
        return false;
    const auto* odds = record->panKouData().get();
    if (!odds)
        return false;
    return firstHasLine(odds->halfRangPanKouData(), &ResRangPanKouData::hostRangfen) || firstHasLine(odds->halfDaXiaoPanKouData(), &ResDaXiaoPanKouData::daxiaoBet)
        || firstHasLine(odds->halfCornerPanKouData(), &ResCornerPanKouData::cornerbet);
}

void RacePankouHistoryViewController::setRaceDetailData(std::shared_ptr<ResRaceDetailData> raceDetailData)
{
    m_raceDetailData = std::move(raceDetailData);
    // Before viewDidLoad there is no bar and the record is only stored; the first selection made
    // there picks it up. Afterwards, choosing the same index again refreshes the rows.
    if (m_toolBar)
        m_toolBar->setSelectedIndex(m_toolBar->selectedIndex());
}

void RacePankouHistoryViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(RacePankouHistoryPageName));
    auto& table = tableView();
    auto self = sharedAs<RacePankouHistoryViewController>();

    m_emptyView = std::make_shared<RaceDetailTabEmptyView>(RacePankouHistoryEmptyImage, "race_no_pankou");
    m_emptyView->setHidden(true);
    table.addSubview(m_emptyView);

    m_chooseHalfButton = std::make_shared<LargeClickZoneButton>();
    m_chooseHalfButton->setBackgroundImage(kit::Image::imageNamed(HalfButtonImage), kit::ControlStateNormal);
    m_chooseHalfButton->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    m_chooseHalfButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(HalfButtonFontSize));
    m_chooseHalfButton->addTarget(self, KIT_ACTION(&RacePankouHistoryViewController::didChooseHalfButtonClick), kit::ControlEventTouchUpInside);
    table.addSubview(m_chooseHalfButton);

    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table.registerClass<PanKouHistoryTableViewCell>(RacePankouHistoryCellIdentifier);
    table.registerClass<PanKouHistoryTableViewHeaderView>(HeaderIdentifier);

    const double width = kit::Screen::mainScreen().bounds().width();
    m_toolBar = std::make_shared<SelectToolBar>(kit::Rect { 0, 0, width, BarHeight });
    std::vector<std::string> titles;
    for (const auto& market : Markets)
        titles.push_back(kit::localizedString(market.titleKey));
    m_toolBar->setButtonTitles(titles, RacePankouHistoryBarFontSize);
    // Held weakly because the controller owns the bar; a strong pointer back would keep both alive
    // for good.
    m_toolBar->setDelegate(std::weak_ptr<SelectToolBarDelegate>(self));
    table.setTableHeaderView(m_toolBar);
    // Must stay last: the selection leads to handleDataSource, which reloads the table and uses
    // the half button without a null check, so the button, the registered classes and the delegate
    // have to be in place.
    m_toolBar->setSelectedIndex(0);
}

void RacePankouHistoryViewController::viewDidLayoutSubviews()
{
    BaseTableViewController::viewDidLayoutSubviews();
    auto& table = tableView();
    if (m_emptyView)
        m_emptyView->setFrame(table.bounds());
    // Gives the button its size and x, which placeHalfButton does not touch. On a screen 375 wide
    // with a table 600 high it lands at x 318, y 533. Once its top is below 0, later layout passes
    // leave the position to placeHalfButton.
    if (m_chooseHalfButton && m_chooseHalfButton->frame().minY() <= 0) {
        const double width = kit::Screen::mainScreen().bounds().width();
        m_chooseHalfButton->setFrame({ width - HalfButtonRight - HalfButtonSide, table.bounds().height() - HalfButtonSide - HalfButtonBottom, HalfButtonSide, HalfButtonSide });
    }
    // The rows the table has just placed must not cover the floating button.
    if (m_chooseHalfButton)
        table.bringSubviewToFront(m_chooseHalfButton.get());
}

void RacePankouHistoryViewController::selectToolBarSelectedButtonDidChanged(int64_t index)
{
    // Guards both the cast and the look-up in Markets; an index out of range leaves the current
    // market and rows as they are.
    if (index < 0 || index > static_cast<int64_t>(Market::WinLose))
        return;
    m_market = static_cast<Market>(index);
    kit::AnalyticsReporter::shared().event(Markets[index].titleKey);
    m_isShowHalf = defaultShowsHalf(m_raceDetailData.get(), KXConfigManager::sharedInstance().showHalfPankou());
    handleDataSource();
}

void RacePankouHistoryViewController::didChooseHalfButtonClick(kit::Control*)
{
    kit::AnalyticsReporter::shared().event(HalfClickEvent);
    // Does not consult defaultShowsHalf, so the user's choice holds until the next market
    // selection or record.
    m_isShowHalf = !m_isShowHalf;
    handleDataSource();
}

void RacePankouHistoryViewController::handleDataSource()
{
    const auto* odds = m_raceDetailData ? m_raceDetailData->panKouData().get() : nullptr;
    bool hideHalf = true;
    m_tableDataSource.clear();
    if (odds) {
        switch (m_market) {
        case Market::Rang:
            m_tableDataSource = m_isShowHalf ? snapshots(odds->halfRangPanKouData()) : snapshots(odds->rangPanKouData());
            // Judged by the full-time list even when half time is shown: an empty half-time list
            // then keeps the button, which is the way back.
            hideHalf = isEmpty(odds->rangPanKouData());
            break;
        case Market::DaXiao:
            m_tableDataSource = m_isShowHalf ? snapshots(odds->halfDaXiaoPanKouData()) : snapshots(odds->daXiaoPanKouData());
            hideHalf = isEmpty(odds->daXiaoPanKouData());
            break;
        case Market::Corner:
            m_tableDataSource = m_isShowHalf ? snapshots(odds->halfCornerPanKouData()) : snapshots(odds->cornerPanKouData());
            hideHalf = isEmpty(odds->cornerPanKouData());
            break;
        // This market has no half-time list, so m_isShowHalf is ignored and hideHalf stays true.
        case Market::WinLose:
            m_tableDataSource = snapshots(odds->winLosePanKouData());
            break;
        }
    }
    // The rows are already up to date here; what follows needs the button, which exists only once
    // viewDidLoad has run.
    if (!isViewLoaded())
        return;
    tableView().reloadData();
    m_chooseHalfButton->setHidden(hideHalf);
    placeHalfButton();
    // The title names the period now shown, not the one a tap would switch to.
    m_chooseHalfButton->setTitle(kit::localizedString(m_isShowHalf ? "race_status_ban" : "race_status_full"), kit::ControlStateNormal);
}

// Adds the scroll offset to keep the button still on screen while the content moves under it. With
// a height of 600 and an offset of 150, y becomes 683, which is 533 below the visible top. Callers
// make sure the button exists.
void RacePankouHistoryViewController::placeHalfButton()
{
    auto& table = tableView();
    ViewPosition::moveOriginToPointY(*m_chooseHalfButton, table.bounds().height() - HalfButtonSide - HalfButtonBottom + table.contentOffset().y);
    table.bringSubviewToFront(m_chooseHalfButton.get());
}

// Also switches the empty view, so each time the table asks for its sections the two agree. Zero
// sections removes the column header too, while the bar stays, being the header of the whole
// table.
long RacePankouHistoryViewController::numberOfSectionsInTableView(kit::TableView&)
{
    bool empty = m_tableDataSource.empty();
    if (m_emptyView)
        m_emptyView->setHidden(!empty);
    return empty ? 0 : 1;
}

long RacePankouHistoryViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_tableDataSource.size());
}

double RacePankouHistoryViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

double RacePankouHistoryViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return HeaderHeight;
}

double RacePankouHistoryViewController::heightForFooterInSection(kit::TableView&, long)
{
    return 0;
}

std::shared_ptr<kit::View> RacePankouHistoryViewController::viewForHeaderInSection(kit::TableView& table, long)
{
    auto header = std::dynamic_pointer_cast<PanKouHistoryTableViewHeaderView>(table.dequeueReusableHeaderFooterViewWithIdentifier(HeaderIdentifier));
    if (!header)
        return nullptr;
    const auto& look = Markets[static_cast<size_t>(m_market)];
    header->imageView2()->setImage(kit::Image::imageNamed(look.picture));
    header->label1()->setText(kit::localizedString(look.columnKeys[0]));
    header->label2()->setText(kit::localizedString(look.columnKeys[1]));
    header->label3()->setText(kit::localizedString(look.columnKeys[2]));
    header->setNeedsLayout();
    return header;
}

std::shared_ptr<kit::TableViewCell> RacePankouHistoryViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<PanKouHistoryTableViewCell>(table.dequeueReusableCellWithIdentifier(RacePankouHistoryCellIdentifier));
    auto row = static_cast<size_t>(indexPath.row);
    const auto& snapshot = m_tableDataSource[row];
    // Rows run from newest to oldest, so the next row is the earlier snapshot to compare with. Of
    // five rows, row 0 is compared with row 1, and row 4 gets null.
    const ResPanKouDataBase* previous = row + 1 < m_tableDataSource.size() ? m_tableDataSource[row + 1].get() : nullptr;
    if (snapshot)
        cell->setContent(PanKouHistoryRowContent::make(m_market, *snapshot, previous));
    // Both colours are set explicitly because a reused cell may come from a row of the other
    // parity.
    cell->setBackgroundColor(indexPath.row % 2 == 1 ? kit::Color::colorWithHexRGB(RacePankouHistoryOddRowColor) : kit::Color::whiteColor());
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    return cell;
}

void RacePankouHistoryViewController::scrollViewWillBeginDragging(kit::ScrollView& scrollView)
{
    m_raceDetailViewController.scrollViewWillBeginDragging(scrollView);
}

void RacePankouHistoryViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    m_raceDetailViewController.scrollViewDidScroll(scrollView);
    if (!m_chooseHalfButton)
        return;
    double offset = scrollView.contentOffset().y;
    // Outside this range, as when the table is pulled down past its top, the button is not moved
    // and travels with the content.
    if (offset >= 0 && offset < scrollView.contentSize().height)
        placeHalfButton();
}

void RacePankouHistoryViewController::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate)
{
    m_raceDetailViewController.scrollViewDidEndDragging(scrollView, decelerate);
}
