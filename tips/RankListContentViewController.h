#pragma once

#include "tips/RankListContentView.h"
#include "ui/BaseHudViewController.h"
#include "ui/ChildScreenSwitcher.h"
#include "ui/IndicatorToolbar.h"
#include "ui/PresentChooseView.h"

#include <memory>
#include <string>
#include <vector>

class PrefessionalRankListViewController;
class WealthRankListViewController;
class LoserRankListViewController;
class SingleChooseView;

// The rank lists, a page of the discovery tab: three tabs over the professional, wealth and loser
// rankings, each list made on its tab's first selection and kept. A second tap on the selected
// professional or loser tab drops down its period chooser (week, month, quarter) under the strip;
// a new period retitles the tab and reloads that list from page 1, the same period changes
// nothing. Main thread.
class RankListContentViewController : public BaseHudViewController, public IndicatorToolbarDelegate, public PresentChooseViewDelegate {
public:
    RankListContentViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    RankListContentView& contentView();

    void indicatorToobarSelectedButtonDidChanged(IndicatorToolbar&) override;
    void presentChooseViewDidChose(PresentChooseView&) override;

    void setPrefessionalChooseIndex(long);
    void setLoserChooseIndex(long);

private:
    void exchangeViewController(const std::shared_ptr<kit::ViewController>&);
    // Opens a period chooser under the strip, or closes it when it is open.
    void toggleChooser(std::shared_ptr<SingleChooseView>& chooser, long chosen, const std::vector<std::string>& titles);
    static void dismissChooser(const std::shared_ptr<SingleChooseView>&);
    static void retitle(kit::Button&, const std::string& title);

    ChildScreenSwitcher m_childScreens;
    std::shared_ptr<PrefessionalRankListViewController> m_prefessionalRankListViewController;
    std::shared_ptr<WealthRankListViewController> m_wealthRankListViewController;
    std::shared_ptr<LoserRankListViewController> m_loserRankListViewController;
    std::shared_ptr<kit::Button> m_lastSelectButton;
    std::vector<std::string> m_prefessionalArray;
    long m_prefessionalChooseIndex = 0;
    std::shared_ptr<SingleChooseView> m_prefessionalChooseView;
    std::vector<std::string> m_loserArray;
    long m_loserChooseIndex = 0;
    std::shared_ptr<SingleChooseView> m_loserChooseView;
};
