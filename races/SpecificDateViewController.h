#pragma once

#include "kit/base/Date.h"
#include "races/RaceListViewController.h"
#include "ui/races/RaceRowOptions.h"

#include <memory>
#include <optional>
#include <string>

// The matches of one day, the list under the schedule tab's day bar: the service's "diary" for the
// list's `date` ("day" = yyyyMMdd), 30 matches a page, one section per match in the server's order
// under its league's header. A match not begun shows in the row without score columns, a live one
// with its score and star, a finished one with its final score and the arrow. A row's star makes
// the match a favourite at once; a tap opens the match detail. Favourites changed elsewhere reload
// the list while it is hidden.
//
// The owner sets the date and calls beginRefresh; the list starts no load of its own. A refresh
// that fails after a change of date clears the rows of the day before, so the empty view's failure
// text shows under the new day instead of the old day's matches.
//
// The favourites list derives from it and replaces the source of the matches (loadPage), the page
// name and how a row shows its star (rowOptions). Main thread.
class SpecificDateViewController : public RaceListViewController {
public:
    static constexpr const char* CellIdentifier = "SpecificDateRaceTableViewCellReuseIdentifier";
    static constexpr const char* FinishedCellIdentifier = "SpecificDateFinishedTableSectionHeaderViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "SpecificDateTableSectionHeaderViewCellReuseIdentifier";

    SpecificDateViewController();

    const kit::Date& date() const { return m_date; }
    // Loads nothing; the owner calls beginRefresh after.
    void setDate(kit::Date date) { m_date = date; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

protected:
    // Requests page `page` of the list's matches and calls didLoadPage (then the completion) on
    // success; shows a failed refresh's error and hands every failure to the completion.
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion) override;
    // How a row shows its match: the phase of its state, the final record, the green opening line
    // of a live match, every row a last row.
    virtual RaceRowOptions rowOptions(const ResRace&) const;
    // A refresh failed: when the rows held are of another day than the list's, they go.
    void refreshDidFail();

private:
    kit::Date m_date = kit::Date::now();
    // The day the rows held belong to; none before the first load.
    std::optional<kit::Date> m_racesDate;
};
