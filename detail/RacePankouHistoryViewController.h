#pragma once

#include "detail/PanKouHistoryRowContent.h"
#include "service/models/ResPanKouDataBase.h"
#include "service/models/ResRaceDetailData.h"
#include "ui/BaseTableViewController.h"
#include "ui/DataEmptyView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/SelectToolBar.h"
#include "ui/openers/RaceDetailTabHostRef.h"
#include "ui/openers/RaceDetailTabs.h"

#include <memory>
#include <vector>

// The odds history tab of the match detail: for one market at a time (handicap, over/under,
// corners, win-draw-lose), every odds snapshot of the match, newest first, with its minute, score,
// odds and line and the time it was taken; rises, falls, changed lines and a grown score are
// marked. A floating button switches the first three markets between full time and half time;
// every change of market and every new record put it back to its default (half time only for a
// live first half with a half-time line and the half-time setting on). Main thread.
class RacePankouHistoryViewController : public BaseTableViewController, public SelectToolBarDelegate, public RaceDetailTab {
public:
    using Market = PanKouHistoryRowContent::Market;
    static constexpr double RowHeight = 32;
    static constexpr double HeaderHeight = 20;
    static constexpr double BarHeight = 44;
    static constexpr double HalfButtonSide = 47;

    RacePankouHistoryViewController();

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    // Stores the record and chooses the current market again (the half switch back to its default).
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>) override;
    void setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost> host) override { m_raceDetailViewController.set(std::move(host)); }

    // The half switch's default for a record: on only with the half-time setting on, a match live
    // in its first half ("F") and a half-time line in one of the first three markets.
    static bool defaultShowsHalf(const ResRaceDetailData*, bool showHalfPankou);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void selectToolBarSelectedButtonDidChanged(int64_t index) override;
    void didChooseHalfButtonClick(kit::Control*);

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    double heightForFooterInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;

    void scrollViewWillBeginDragging(kit::ScrollView&) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override;

private:
    void handleDataSource();
    void placeHalfButton();

    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    RaceDetailTabHostRef m_raceDetailViewController;
    std::shared_ptr<SelectToolBar> m_toolBar;
    std::shared_ptr<DataEmptyView> m_emptyView;
    std::vector<std::shared_ptr<ResPanKouDataBase>> m_tableDataSource;
    std::shared_ptr<LargeClickZoneButton> m_chooseHalfButton;
    bool m_isShowHalf = false;
    Market m_market = Market::Rang;
};
