#pragma once

#include "ui/BaseTableViewController.h"
#include "ui/DataEmptyView.h"
#include "ui/openers/RaceDetailTabHostRef.h"
#include "ui/openers/RaceDetailTabs.h"

#include <memory>
#include <string>

// A tab of the match detail that no area made: a match's tips and comments come from the tips and
// community areas through the installed RaceDetailTabMaker, and where none is installed (the
// detail run alone, in its tests) or it makes nothing, this empty list with a note takes the tab's
// place. It keeps the tab contract (it takes the record and the screen on every selection and
// forwards its list's scroll callbacks). Main thread.
class RaceDetailStandInTabViewController : public BaseTableViewController, public RaceDetailTab {
public:
    // The empty view's picture (none for no picture) and the key of its note.
    RaceDetailStandInTabViewController(std::string imageName, std::string titleKey);

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>) override;
    void setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost> host) override { m_raceDetailViewController.set(std::move(host)); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    long numberOfRowsInSection(kit::TableView&, long section) override;

    void scrollViewWillBeginDragging(kit::ScrollView&) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override;

private:
    std::string m_imageName;
    std::string m_titleKey;
    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    RaceDetailTabHostRef m_raceDetailViewController;
    std::shared_ptr<DataEmptyView> m_emptyView;
};
