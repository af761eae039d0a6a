/*
 * Shows a note where a tab's list would be and passes the table's drag callbacks on to the detail
 * screen, so the head collapses and opens over this tab as over the others.
 */
#include "detail/RaceDetailStandInTabViewController.h"

#include "detail/RaceDetailTabEmptyView.h"
#include "kit/ui/TableView.h"

RaceDetailStandInTabViewController::RaceDetailStandInTabViewController(std::string imageName, std::string titleKey)
    : BaseTableViewController(kit::TableViewStyle::Plain)
    , m_imageName(std::move(imageName))
    , m_titleKey(std::move(titleKey))
{
}

void RaceDetailStandInTabViewController::setRaceDetailData(std::shared_ptr<ResRaceDetailData> raceDetailData)
{
    m_raceDetailData = std::move(raceDetailData);
    // The record can arrive before the view does: the screen feeds a tab before it shows it, and
    // then there is no table to reload.
    if (isViewLoaded())
        tableView().reloadData();
}

void RaceDetailStandInTabViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    auto& table = tableView();
    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    m_emptyView = std::make_shared<RaceDetailTabEmptyView>(m_imageName, m_titleKey);
    table.addSubview(m_emptyView);
}

void RaceDetailStandInTabViewController::viewDidLayoutSubviews()
{
    BaseTableViewController::viewDidLayoutSubviews();
    // The empty view fills the table's bounds again after each layout, since the tab is resized as
    // the head moves.
    if (m_emptyView)
        m_emptyView->setFrame(tableView().bounds());
}

long RaceDetailStandInTabViewController::numberOfRowsInSection(kit::TableView&, long)
{
    // The record never gives a row, so the empty view stays uncovered.
    return 0;
}

void RaceDetailStandInTabViewController::scrollViewWillBeginDragging(kit::ScrollView& scrollView)
{
    m_raceDetailViewController.scrollViewWillBeginDragging(scrollView);
}

void RaceDetailStandInTabViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    m_raceDetailViewController.scrollViewDidScroll(scrollView);
}

void RaceDetailStandInTabViewController::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate)
{
    m_raceDetailViewController.scrollViewDidEndDragging(scrollView, decelerate);
}
