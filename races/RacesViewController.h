#pragma once

#include "races/RaceOrderedSections.h"
#include "races/RacePages.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/races/RaceTableViewCellDelegate.h"

#include <memory>
#include <optional>
#include <string>

class ResRacesData;

// The matches of one league or, when no league is set, of one team, as the data centre's browser
// opens them: the service's "race", 100 matches a page, in sections by league (a league that comes
// again on a later page joins its section). A row's star makes the match a favourite at once and
// shows the spinner while the request runs; a tap opens the match detail. The first load starts
// 0.5 s after the view loads. Main thread.
class RacesViewController : public BaseTableViewRefreshController, public RaceTableViewCellDelegate {
public:
    static constexpr const char* CellIdentifier = "RacesTableViewCellReuseIdentifier";
    static constexpr const char* BeginSoonCellIdentifier = "RacesBeginSoonTableViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "RacesTableSectionHeaderViewCellReuseIdentifier";
    static constexpr uint64_t PerPage = 100;
    static constexpr double FirstLoadDelay = 0.5;

    RacesViewController();

    // Set by the opener before the view loads.
    void setLeagueId(std::optional<std::string> leagueId) { m_leagueId = std::move(leagueId); }
    void setTeamId(std::optional<std::string> teamId) { m_teamId = std::move(teamId); }

    void viewDidLoad() override;

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    double heightForFooterInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, long section) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void raceTableViewCellAddFavButtonClicked(RaceTableViewCell&) override;

private:
    // The one place the screen calls "race": page `page` of the league's or team's matches.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    void didLoadPage(uint64_t page, const ResRacesData&);
    void showFavouriteOf(const ResRace&);

    std::optional<std::string> m_leagueId;
    std::optional<std::string> m_teamId;
    RacePages m_pages;
    RaceOrderedSections m_sections;
};
