/*
 * Shows four lists of past matches, one at a time, under a selection bar that is the table's
 * header. A selection copies the matching list of the detail record into m_tableDataSource, from
 * which the sections, rows and taps are served. New data takes the same path, by selecting the
 * current button again. Each row is built as a finished match, with the two teams of the current
 * match picked out in colour, and a tap pushes a detail screen for that past match.
 */
#include "detail/RaceHistoryViewController.h"

#include "detail/RaceDetailTabEmptyView.h"
#include "detail/RaceDetailViewController.h"
#include "detail/RaceHistoryTableViewCell.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TableView.h"
#include "ui/ColorAdditional.h"
#include "ui/ScreenSize.h"
#include "ui/races/RaceRowContent.h"

namespace {

constexpr const char* RaceHistoryCellIdentifier = "RaceHistoryTableViewCellReuseIdentifier";
constexpr const char* RaceHistoryPageName = "race_detail_history";
constexpr const char* RaceHistoryEmptyImage = "race_history_empty";
constexpr const char* RaceHistoryOddsLineFormat = "%@：%@ / %@ / %@";
constexpr const char* RaceHistoryOddsLineFormatNarrow = "%@：%@/%@/%@";
constexpr double BarFontSize = 12;
// The order is shared: a position here is the button's place in the bar and the index into the
// lists in selectToolBarSelectedButtonDidChanged. The keys also serve as analytics event names, so
// renaming one changes what is reported.
constexpr const char* ListKeys[] = { "race_fight_history", "race_host_history", "race_guest_history", "race_league_history" };

// The opening odds line of a past match; "empty" for each line it lacks.
std::string openingLine(const ResRace& race)
{
    // The whole odds record may be missing, or just some of its lines. With a first line of 0.5
    // and no others, the wide format gives the label, then 0.5 and twice the localized "empty",
    // parted by slashes.
    const auto* odds = race.raceStart().get();
    const std::string empty = kit::localizedString("empty");
    auto line = [&](std::optional<std::string> text) { return text.value_or(empty); };
    return kit::format(ScreenSize::isNarrow() ? RaceHistoryOddsLineFormatNarrow : RaceHistoryOddsLineFormat,
        { kit::localizedString("start_pankou"), odds ? line(odds->rangFenHandicap()) : empty, odds ? line(odds->daxiaoHandicap()) : empty,
            odds ? line(odds->cornerHandicap()) : empty });
}

// Takes the id written on the match itself, and only when that is missing the one inside its team
// record. With neither there is no id, and the caller must not treat two missing ids as the same
// team.
std::optional<std::string> teamId(const ResRace& race, bool host)
{
    auto id = host ? race.hostId() : race.guestId();
    if (id)
        return id;
    const auto& team = host ? race.host() : race.guest();
    return team ? team->id() : std::nullopt;
}

}

RaceHistoryViewController::RaceHistoryViewController()
    : BaseTableViewController(kit::TableViewStyle::Grouped)
{
}

void RaceHistoryViewController::setRaceDetailData(std::shared_ptr<ResRaceDetailData> raceDetailData)
{
    m_raceDetailData = std::move(raceDetailData);
    // The rows are filled only in the selection callback, so setting the same index again has them
    // rebuilt from the new record while the user's choice of list stays. Before viewDidLoad there
    // is no bar, and the record is just kept.
    if (m_toolBar)
        m_toolBar->setSelectedIndex(m_toolBar->selectedIndex());
}

void RaceHistoryViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(RaceHistoryPageName));
    auto& table = tableView();
    auto self = sharedAs<RaceHistoryViewController>();

    m_emptyView = std::make_shared<RaceDetailTabEmptyView>(RaceHistoryEmptyImage, "race_no_history");
    m_emptyView->setHidden(true);
    table.addSubview(m_emptyView);

    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table.registerClass<RaceHistoryTableViewCell>(RaceHistoryCellIdentifier);

    const double width = kit::Screen::mainScreen().bounds().width();
    m_toolBar = std::make_shared<SelectToolBar>(kit::Rect { 0, 0, width, BarHeight });
    std::vector<std::string> titles;
    for (const char* key : ListKeys)
        titles.push_back(kit::localizedString(key));
    m_toolBar->setButtonTitles(titles, BarFontSize);
    // The delegate must be in place before the first index is set below, since that selection is
    // what fills the table.
    m_toolBar->setDelegate(std::weak_ptr<SelectToolBarDelegate>(self));
    table.setTableHeaderView(m_toolBar);
    m_toolBar->setSelectedIndex(0);
}

void RaceHistoryViewController::viewDidLayoutSubviews()
{
    BaseTableViewController::viewDidLayoutSubviews();
    if (m_emptyView)
        m_emptyView->setFrame(tableView().bounds());
}

void RaceHistoryViewController::selectToolBarSelectedButtonDidChanged(int64_t index)
{
    // The index is used on both arrays below, which hold four entries each, so only 0 to 3 may
    // pass.
    if (index < 0 || index >= static_cast<int64_t>(std::size(ListKeys)))
        return;
    kit::AnalyticsReporter::shared().event(ListKeys[index]);
    // Cleared before the record is looked at, so a missing record or list leaves an empty table
    // and not the rows of the former selection.
    m_tableDataSource.clear();
    if (m_raceDetailData) {
        const ModelList<ResRace>* lists[] = { &m_raceDetailData->betweenHistory(), &m_raceDetailData->hostHistory(), &m_raceDetailData->guestHistory(),
            &m_raceDetailData->leagueHistory() };
        const auto& list = *lists[index];
        if (list) {
            for (const auto& race : *list) {
                // Null matches are dropped here, which lets the cell and tap methods dereference
                // their entry without a check.
                if (race)
                    m_tableDataSource.push_back(race);
            }
        }
    }
    if (isViewLoaded())
        tableView().reloadData();
}

long RaceHistoryViewController::numberOfSectionsInTableView(kit::TableView&)
{
    bool empty = m_tableDataSource.empty();
    if (m_emptyView)
        m_emptyView->setHidden(!empty);
    // No section at all when empty, so no footer is drawn behind the empty view, which is switched
    // here as each reload asks for the section count.
    return empty ? 0 : 1;
}

long RaceHistoryViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_tableDataSource.size());
}

double RaceHistoryViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

double RaceHistoryViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return 0;
}

double RaceHistoryViewController::heightForFooterInSection(kit::TableView&, long)
{
    return FooterHeight;
}

std::shared_ptr<kit::View> RaceHistoryViewController::viewForFooterInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::TableViewCell> RaceHistoryViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<RaceHistoryTableViewCell>(table.dequeueReusableCellWithIdentifier(RaceHistoryCellIdentifier));
    const auto& race = *m_tableDataSource[static_cast<size_t>(indexPath.row)];
    RaceRowOptions options;
    options.phase = RaceRowOptions::Phase::Finished;
    options.narrowScreen = ScreenSize::isNarrow();
    auto content = RaceRowContent::make(race, options);
    // These fields are set after make so that they replace what it chose: each row is shown as a
    // full-time match without an events bar, and none as the last row.
    content.isLastRow = false;
    content.isFinished = true;
    content.eventsGraph = nullptr;
    content.status = kit::localizedString("race_status_full");
    content.startPanKou = openingLine(race);
    cell->setContent(content);
    cell->setIsFirstRow(indexPath.row == 0);

    auto& host = *cell->hostNameLabel();
    auto& guest = *cell->guestNameLabel();
    // Both names go back to black first, because a reused cell may still carry the red or blue of
    // another match.
    host.setTextColor(ColorAdditional::textBlackColor());
    guest.setTextColor(ColorAdditional::textBlackColor());
    if (m_raceDetailData) {
        auto hostId = teamId(race, true);
        auto guestId = teamId(race, false);
        auto currentHost = teamId(*m_raceDetailData, true);
        auto currentGuest = teamId(*m_raceDetailData, false);
        // Red marks the current host and blue the current guest, on whichever side they played. If
        // the current match is team 7 against team 9 and the past one was 9 against 7, the host
        // label turns blue and the guest label red. The checks on currentHost and currentGuest
        // keep two missing ids from counting as a match.
        if (currentHost && hostId == currentHost)
            host.setTextColor(ColorAdditional::textRedColor());
        else if (currentHost && guestId == currentHost)
            guest.setTextColor(ColorAdditional::textRedColor());
        if (currentGuest && hostId == currentGuest)
            host.setTextColor(ColorAdditional::textBlueColor());
        else if (currentGuest && guestId == currentGuest)
            guest.setTextColor(ColorAdditional::textBlueColor());
    }
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    return cell;
}

void RaceHistoryViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    // Guards against a tap on a row that the present list no longer has.
    if (static_cast<size_t>(indexPath.row) >= m_tableDataSource.size())
        return;
    const auto& race = *m_tableDataSource[static_cast<size_t>(indexPath.row)];
    auto* navigation = navigationController();
    if (!navigation)
        return;
    auto detail = std::make_shared<RaceDetailViewController>();
    // A match without a league, or a league without a name, gives an empty title.
    detail->setTitle(race.league() ? race.league()->name().value_or("") : std::string());
    detail->setRaceId(race.id().value_or(""));
    navigation->pushViewController(detail, true);
}

void RaceHistoryViewController::scrollViewWillBeginDragging(kit::ScrollView& scrollView)
{
    m_raceDetailViewController.scrollViewWillBeginDragging(scrollView);
}

void RaceHistoryViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    m_raceDetailViewController.scrollViewDidScroll(scrollView);
}

void RaceHistoryViewController::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate)
{
    m_raceDetailViewController.scrollViewDidEndDragging(scrollView, decelerate);
}
