#pragma once

#include "tips/RankListRateCellDelegate.h"
#include "ui/BaseTableViewRefreshController.h"
#include "ui/PagedRows.h"
#include "ui/UserFollowSwitch.h"

#include <memory>
#include <string>
#include <vector>

class ResRankList;
class ResUser;
class RankListCellBaseView;

// The professional tipsters' ranking of a period (week, month or quarter), 100 users a page, and
// the base of the wealth and loser rankings. A row shows the rank (the first three in their own
// colours), the user and the period's figures; a tap opens the user's profile (the viewer's own
// "me" screen for their own row), the follow button follows or unfollows at once and puts the
// user's state back when the server refuses. A follow change made elsewhere reloads the list only
// while it is hidden; a new session reloads it always. The first load starts 0.5 s after the view
// loads. Main thread.
class PrefessionalRankListViewController : public BaseTableViewRefreshController, public RankListRateCellDelegate {
public:
    static constexpr const char* CellIdentifier = "PrefessionalRankListCellReuseIdentifier";
    static constexpr long PerPage = 100;

    PrefessionalRankListViewController();

    // The period: 0 week, 1 month, 2 quarter. Setting it reloads from page 1 at once.
    long chooseIndex() const { return m_chooseIndex; }
    void setChooseIndex(long);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;
    bool hasData() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void rankListRateCellAddFollowButtonClicked(RankListRateCell&) override;

protected:
    // The one place each list calls its ranking: page `page` of `PerPage` users.
    virtual std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    // From a load's success handler: page 1 replaces the users, later pages append.
    void didLoadPage(uint64_t page, const ResRankList&);
    // The list's row identifier, the register of its row class, its column header and its figures.
    virtual const char* cellIdentifier() const { return CellIdentifier; }
    virtual void registerCells();
    virtual std::shared_ptr<kit::View> makeSectionHeader() const;
    virtual void fillFigures(RankListCellBaseView&, const ResUser&) const;

    // A list load's handlers, shared by the three requests.
    template<typename Request, typename Model>
    std::shared_ptr<kit::HttpOperation> issue(const std::shared_ptr<Request>&, uint64_t page, LoadCompletion);

private:
    // Shows the user's follow state on the row now showing that user, if one does.
    void showFollowStateOf(const ResUser&);

    long m_chooseIndex = 0;
    PagedRows<ResUser> m_pages;
    // The follow requests running, one per user at a time.
    UserFollowSwitch m_follows;
};
