#pragma once

#include "races/RaceListViewController.h"

#include <memory>
#include <optional>
#include <string>

class ResRacesData;

// The matches of one league or, when no league is set, of one team, as the data centre's browser
// opens them: the service's "race", 100 matches a page, in sections by league (a league that comes
// again on a later page joins its section). A row's star makes the match a favourite at once and
// shows the spinner while the request runs; a tap opens the match detail. The first load starts
// 0.5 s after the view loads. Main thread.
class RacesViewController : public RaceListViewController {
public:
    static constexpr const char* CellIdentifier = "RacesTableViewCellReuseIdentifier";
    static constexpr const char* BeginSoonCellIdentifier = "RacesBeginSoonTableViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "RacesTableSectionHeaderViewCellReuseIdentifier";
    static constexpr uint64_t PerPage = 100;

    RacesViewController();

    // Set by the opener before the view loads.
    void setLeagueId(std::optional<std::string> leagueId) { m_leagueId = std::move(leagueId); }
    void setTeamId(std::optional<std::string> teamId) { m_teamId = std::move(teamId); }

    void viewDidLoad() override;

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    // 10 points.
    double heightForFooterInSection(kit::TableView&, long section) override;
    // Opens the match; the row stays selected.
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    // As the base's, with the spinner in the HUD while the request runs.
    void raceTableViewCellAddFavButtonClicked(RaceTableViewCell&) override;

private:
    // The one place the screen calls "race": page `page` of the league's or team's matches.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion) override;

    std::optional<std::string> m_leagueId;
    std::optional<std::string> m_teamId;
};
