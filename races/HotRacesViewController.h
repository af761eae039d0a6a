#pragma once

#include "races/HotRaceCell.h"
#include "service/models/ResHotRacesList.h"
#include "ui/BaseTableViewRefreshController.h"

#include <memory>
#include <vector>

// The hot matches as cards, in up to two sections: those being played now under the
// "race_broadcasting" header with its "LIVE" badge, and those that begin next under
// "race_begin_soon" (one request to "race/explore", no paging). Each section keeps the kind of
// group the answer gave it, so a lone section of coming matches is shown as coming. A card's star
// makes the match a favourite at once (after the login gate); a tap opens the match detail. A
// login (or a new user name) reloads the cards with that user's stars; a logout clears the stars at
// once; favourites changed elsewhere reload the list while it is hidden. The first load starts
// 0.5 seconds after the view loads. The discovery tab embeds it. Main thread.
class HotRacesViewController : public BaseTableViewRefreshController, public HotRaceCellDelegate {
public:
    static constexpr const char* CellIdentifier = "HotRacesCellReuseIdentifier";

    HotRacesViewController();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    bool canLoading() override { return false; }

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void hotRaceCellAddFavButtonClicked(HotRaceCell&) override;

private:
    using Races = std::vector<std::shared_ptr<ResRace>>;
    using SectionKind = ResHotRacesList::SectionKind;

    // The one place the list calls "race/explore".
    std::shared_ptr<kit::HttpOperation> loadHotRaces(LoadCompletion);
    void didLoad(const ResHotRacesList&);
    std::shared_ptr<ResRace> raceAt(const kit::IndexPath&) const;
    bool isOngoing(long section) const;
    void showFavouriteOf(const ResRace&);
    // Nobody is logged in any more: no star is the user's.
    void didLogout();

    std::vector<Races> m_tableDataSourceArray;
    std::vector<SectionKind> m_sectionKinds;
};
