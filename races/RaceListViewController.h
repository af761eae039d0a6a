#pragma once

#include "races/RaceOrderedSections.h"
#include "races/RacePages.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/races/RaceTableViewCellDelegate.h"

#include <cstdint>
#include <memory>

// What the paged match lists share (the upcoming and finished lists, a day's list and a league's or
// team's matches): the matches loaded so far (RacePages) in the table shape of their order
// (RaceOrderedSections), a section per match or per league under its league's header, an empty
// footer under each section, rows 55 points high. A list supplies its request (loadPage, which
// hands an answer's matches to didLoadPage) and its rows; the base pages, answers the shape, opens
// a tapped match's detail and turns a row's star (the row itself sends a logged-out user to the
// login screen). Main thread.
class RaceListViewController : public BaseTableViewRefreshController, public RaceTableViewCellDelegate {
public:
    // `headerIdentifier`: the reuse identifier under which the list registers its section header.
    explicit RaceListViewController(const char* headerIdentifier);

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    // 5 points on short screens, 7.5 on the others.
    double heightForFooterInSection(kit::TableView&, long section) override;
    // The league name of the section's first match.
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, long section) override;
    // Deselects the row and opens its match.
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    // Turns the match's favourite at once; a failure puts the star back and shows its error.
    void raceTableViewCellAddFavButtonClicked(RaceTableViewCell&) override;

protected:
    // The list's one request: page `page` of its matches; its success hands them to didLoadPage.
    virtual std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion) = 0;
    // Main thread: page 1 replaces the matches, a later page appends; the table reloads.
    void didLoadPage(uint64_t page, const ModelList<ResRace>& races, unsigned long totalCount);
    // The handlers of the request for page `page` of an answer with races() and totalCount().
    template<typename Model>
    ListLoadHandlers<Model> racePageHandlers(uint64_t page, LoadCompletion completion)
    {
        return listLoadHandlers<RaceListViewController, Model>(page, std::move(completion), [page](RaceListViewController& list, const Model& data) { list.didLoadPage(page, data.races(), data.totalCount()); });
    }

    // Takes the stored match order and follows its changes for the list's life, regrouping the
    // matches held with no request.
    void followStoredRaceOrder();
    // The stored order changed: takes it and reloads the table from the matches held.
    void didSortByChanged();
    // The match of a row in the order in force; none outside the shape.
    std::shared_ptr<ResRace> raceAt(const kit::IndexPath&) const;
    // Opens the match's detail with its league's name as the title.
    void openRaceDetailAt(const kit::IndexPath&);
    // Shows the star of the row now showing `race`, if one does.
    void showFavouriteOf(const ResRace&);

    RacePages& pages() { return m_pages; }
    const RacePages& pages() const { return m_pages; }
    RaceOrderedSections& sections() { return m_sections; }
    const RaceOrderedSections& sections() const { return m_sections; }

private:
    const char* m_headerIdentifier;
    RacePages m_pages;
    // The table's shape in the order in force; rebuilt after every load.
    RaceOrderedSections m_sections;
};
