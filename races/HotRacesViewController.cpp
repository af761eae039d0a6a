/*
 * Loads the hot matches with a single request, keeps them as sections of shared match objects with
 * a parallel vector of section kinds, and serves both to the table. A refresh runs from
 * dataSourceRefreshWithCompletion through loadHotRaces to didLoad, which replaces both vectors
 * before the table reloads. The table callbacks look matches up through raceAt and isOngoing,
 * which check their indexes first. A star tap and a logout change the match objects in place, so
 * the cards are then repainted from them without a new request.
 */
#include "races/HotRacesViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "races/HotRaceNotBeginSectionHeaderView.h"
#include "races/HotRaceRacingSectionHeaderView.h"
#include "races/RaceFavouriteToggle.h"
#include "service/ServiceNotifications.h"
#include "service/requests/ReqHotRaces.h"
#include "ui/DisplayText.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/DetailOpener.h"

namespace {

constexpr const char* EmptyTitleKey = "temp_no_data";

}

HotRacesViewController::HotRacesViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
    // The base class then reports a failed load in the HUD, so loadHotRaces passes its failure
    // handler on without adding to it.
    setShowsFirstPageFailureNotice(true);
}

void HotRacesViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setIsGrayBackground(true);
    setIsMoveRefreshViewToBelow(false);
    dataEmptyView()->setTitle(kit::localizedString(EmptyTitleKey));
    tableView().registerClass<HotRaceCell>(CellIdentifier);
    // Another user's stars are known only to the service, so this needs a reload; after a logout
    // the stars are simply off, which didLogout can apply to the matches already held.
    observeNotification(NotificationPhotoDidUpdated, [this](const kit::Notification&) { beginRefresh(); });
    observeNotification(kNotificationLogout, [this](const kit::Notification&) { didLogout(); });
    beginFirstRefreshAfterDelay();
}

void HotRacesViewController::viewWillDisappear(bool animated)
{
    BaseTableViewRefreshController::viewWillDisappear(animated);
    // Watched only while the list is out of sight: on screen, its own star taps are painted by
    // showFavouriteOf and need no reload.
    observeWhileHidden(NotificationRefreshFavStatus, [this](const kit::Notification&) { beginRefresh(); });
}

std::shared_ptr<kit::HttpOperation> HotRacesViewController::loadHotRaces(LoadCompletion completion)
{
    auto request = std::make_shared<ReqHotRaces>();
    // The handler is given the list as `self` instead of capturing `this`, so an answer does not
    // depend on a pointer that may have gone. FirstPage fits because the whole list comes in one
    // answer.
    auto load = listLoadHandlers<HotRacesViewController, ResHotRacesList>(FirstPage, std::move(completion), [](HotRacesViewController& self, const ResHotRacesList& list) { self.didLoad(list); });
    return request->request(std::move(load.success), std::move(load.failure));
}

void HotRacesViewController::didLoad(const ResHotRacesList& list)
{
    // The two vectors are parallel: entry i of the kinds describes section i, so they are replaced
    // together and before the reload.
    m_tableDataSourceArray = list.dataArray();
    m_sectionKinds = list.sectionKinds();
    // A list made without kinds: the sections in their fixed order.
    if (m_sectionKinds.size() != m_tableDataSourceArray.size()) {
        // Two sections become Ongoing and Next, three become Ongoing, Next and Next, and a lone
        // section becomes Next, because one section by itself gives no sign that its matches have
        // started.
        m_sectionKinds.clear();
        for (size_t i = 0; i < m_tableDataSourceArray.size(); ++i)
            m_sectionKinds.push_back(i == 0 && m_tableDataSourceArray.size() > 1 ? SectionKind::Ongoing : SectionKind::Next);
    }
    tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> HotRacesViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadHotRaces(std::move(completion));
}

void HotRacesViewController::didLogout()
{
    // The cards share these objects, so clearing the flag here is enough for the reload below to
    // draw each star unselected.
    for (const auto& section : m_tableDataSourceArray) {
        for (const auto& race : section) {
            if (race)
                race->setIsFaved(false);
        }
    }
    if (isViewLoaded())
        tableView().reloadData();
}

// A section outside the kinds counts as not ongoing, so callers get the header and card of a
// coming match instead of a bad read.
bool HotRacesViewController::isOngoing(long section) const
{
    return section >= 0 && static_cast<size_t>(section) < m_sectionKinds.size() && m_sectionKinds[static_cast<size_t>(section)] == SectionKind::Ongoing;
}

// Gives null for a section or row outside the data, so callers need only one test for a missing
// match.
std::shared_ptr<ResRace> HotRacesViewController::raceAt(const kit::IndexPath& indexPath) const
{
    if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= m_tableDataSourceArray.size())
        return nullptr;
    const auto& section = m_tableDataSourceArray[static_cast<size_t>(indexPath.section)];
    return indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < section.size() ? section[static_cast<size_t>(indexPath.row)] : nullptr;
}

long HotRacesViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return static_cast<long>(m_tableDataSourceArray.size());
}

long HotRacesViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    if (section < 0 || static_cast<size_t>(section) >= m_tableDataSourceArray.size())
        return 0;
    return static_cast<long>(m_tableDataSourceArray[static_cast<size_t>(section)].size());
}

std::shared_ptr<kit::TableViewCell> HotRacesViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<HotRaceCell>(CellIdentifier, indexPath);
    auto race = raceAt(indexPath);
    if (!cell || !race)
        return cell;
    auto& card = *cell->hotRaceView();
    // Set for each row, because a reused card may last have stood in the other section.
    card.setIsRacing(isOngoing(indexPath.section));
    card.setRace(race);
    // Hides the line under the last row of a section: with 3 rows, row 2 gives 2 + 1 == 3. The
    // value is written for the other rows too, so a reused card gets its line back.
    card.lineView()->setHidden(indexPath.row + 1 == numberOfRowsInSection(table, indexPath.section));
    cell->setDelegate(std::dynamic_pointer_cast<HotRaceCellDelegate>(sharedAs<HotRacesViewController>()));
    cell->setNeedsLayout();
    return cell;
}

double HotRacesViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return HotRaceCell::RowHeight;
}

double HotRacesViewController::heightForHeaderInSection(kit::TableView&, long)
{
    // One height serves both kinds of section; viewForHeaderInSection builds both headers with the
    // same value, and the two must stay equal.
    return HotRaceNotBeginSectionHeaderView::HeaderHeight;
}

std::shared_ptr<kit::View> HotRacesViewController::viewForHeaderInSection(kit::TableView& table, long section)
{
    const kit::Rect frame { 0, 0, table.bounds().width(), HotRaceNotBeginSectionHeaderView::HeaderHeight };
    if (isOngoing(section))
        return std::make_shared<HotRaceRacingSectionHeaderView>(frame);
    return std::make_shared<HotRaceNotBeginSectionHeaderView>(frame);
}

void HotRacesViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    auto race = raceAt(indexPath);
    auto* navigation = navigationController();
    if (!race || !navigation)
        return;
    // A match without an id is passed on with an empty one.
    if (auto* opener = ScreenOpener<DetailOpener>::current())
        opener->openRaceDetail(*navigation, DisplayText::name(race->leagueName()), race->id().value_or(""));
}

void HotRacesViewController::hotRaceCellAddFavButtonClicked(HotRaceCell& cell)
{
    // The row is looked up at the time of the tap, since a reused cell has no lasting tie to one
    // match.
    auto indexPath = tableView().indexPathForCell(&cell);
    auto race = indexPath ? raceAt(*indexPath) : nullptr;
    if (!race)
        return;
    // The answer may come after the list has gone, so the list is held weakly; the match is held
    // strongly, because the handler reads its state again.
    std::weak_ptr<HotRacesViewController> weakSelf = sharedAs<HotRacesViewController>();
    RaceFavouriteToggle::toggle(race, [weakSelf, race](const RequestOutcome& outcome) {
        if (auto self = weakSelf.lock()) {
            self->showFavouriteOf(*race);
            self->sharedHudWithError(outcome, [] {});
        }
    });
    // Read back from the match instead of flipping the button, so the star agrees with whatever
    // toggle left there, even if that is no change.
    cell.hotRaceView()->addFavButton()->setSelected(race->isFaved());
}

// Compares the object, not the id: if a reload has put another object in its place, no card
// matches and nothing is painted. Cards out of view need nothing, as they read the flag when they
// are next filled.
void HotRacesViewController::showFavouriteOf(const ResRace& race)
{
    for (const auto& visible : tableView().visibleCells()) {
        auto cell = std::dynamic_pointer_cast<HotRaceCell>(visible);
        if (cell && cell->hotRaceView()->race().get() == &race)
            cell->hotRaceView()->addFavButton()->setSelected(race.isFaved());
    }
}
