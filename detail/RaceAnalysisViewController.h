#pragma once

#include "detail/AnalysisEmptyView.h"
#include "detail/RaceAnalysisView.h"
#include "service/models/ResRaceDetailData.h"
#include "ui/BaseTableViewController.h"
#include "ui/DataEmptyView.h"
#include "ui/openers/RaceDetailTabHostRef.h"
#include "ui/openers/RaceDetailTabs.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {
class Control;
}

// The analysis tab of the match detail: for a match with enough past matches whose analysis the
// user may see, one table row holding the whole analysis (recent results, tag rates and average
// attack figures; first against last odds; the goals and corners forecast). A match with too few
// past matches shows the "race_no_analysis" placeholder; a closed analysis a placeholder whose
// button buys it for coins ("race/buy"), after which the detail reloads. Which of the three shows
// follows every record the detail hands in. Main thread.
class RaceAnalysisViewController : public BaseTableViewController, public RaceDetailTab {
public:
    RaceAnalysisViewController();

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    // Stores the record (loading the view first) and fills the analysis from it.
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>) override;
    void setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost> host) override { m_raceDetailViewController.set(std::move(host)); }

    RaceAnalysisView& analysisView() const { return *m_analysisView; }

    // The result words of a team's past matches, newest first as given: at most the first five
    // matches, one word each ("race_win", "race_ping", "race_defeated" from the team's side); a
    // match without a full-time score gives none.
    static std::vector<std::string> getLatestFiveRaceResult(const ModelList<ResRace>& races, const std::optional<std::string>& teamId);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void scrollViewWillBeginDragging(kit::ScrollView&) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override;

    // The locked placeholder's button: the login gate, then the purchase.
    void didBuyRaceButtonClick(kit::Control*);

private:
    enum class Shown {
        Nothing,
        Analysis,
        MissingHistory,
        Locked,
    };
    Shown shown() const;
    void updatePageData();
    void buyAnalysis();

    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    RaceDetailTabHostRef m_raceDetailViewController;
    std::shared_ptr<RaceAnalysisView> m_analysisView = std::make_shared<RaceAnalysisView>();
    std::shared_ptr<DataEmptyView> m_emptyView;
    std::shared_ptr<AnalysisEmptyView> m_lockedView;
};
