#pragma once

#include "races/MultiButtonSelectView.h"
#include "races/RaceFilterGroup.h"
#include "ui/BaseHudViewController.h"
#include "ui/IndicatorToolbar.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class TapGestureRecognizer;
}
class RaceFilterPageView;

// What the two pages of the filter screen share: the matches grouped by one value (one grid button
// a group), the hidden set (the values whose matches are hidden), the quick choices above the grid
// and the bottom bar with its "select all" check and the count of hidden matches. A quick choice
// regroups and makes a new hidden set, except the first one after loading when the filter screen
// carried a hidden set over: that set is kept as it is. A tap on a button hides or shows its group;
// a tap on the check shows or hides every group. The league page and the odds-line page say how
// they group and what each quick choice hides. Main thread.
class RaceFilterPageViewController : public BaseHudViewController, public IndicatorToolbarDelegate, public MultiButtonSelectViewDelegate {
public:
    using Races = std::vector<std::shared_ptr<ResRace>>;

    const Races& originalDataSource() const { return m_originalDataSource; }
    void setOriginalDataSource(Races races) { m_originalDataSource = std::move(races); }
    // The hidden set; none until the filter screen gives one or the page makes one.
    const std::optional<std::vector<std::string>>& selectArray() const { return m_selectArray; }
    // The carried-over hidden set; the filter screen gives it before the view loads.
    void setSelectArray(std::optional<std::vector<std::string>> selectArray) { m_selectArray = std::move(selectArray); }
    const std::vector<RaceFilterGroup>& dataSource() const { return m_dataSource; }
    // False from loading until the first quick choice has been handled: that choice keeps a
    // carried-over hidden set.
    bool isNeedCreateNewSelectArray() const { return m_isNeedCreateNewSelectArray; }
    void setIsNeedCreateNewSelectArray(bool need) { m_isNeedCreateNewSelectArray = need; }
    // Whether every group of the page is hidden: each group's value is in the hidden set (values of
    // the set that match no group do not count).
    bool hidesEveryGroup() const;

    RaceFilterPageView& pageView() const { return *m_pageView; }
    IndicatorToolbar& toolbar() const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void indicatorToobarSelectedButtonDidChanged(IndicatorToolbar&) override;
    void multiButtonSelectViewSelectButtonClicked(kit::Button&) override;
    void selectAllClicked(kit::TapGestureRecognizer*);

protected:
    // From loadView: the page's view.
    void setPageView(std::shared_ptr<RaceFilterPageView>);
    // The value a match is grouped and hidden by, for the quick choice on the toolbar.
    virtual std::string keyOf(const ResRace&) const = 0;
    // The groups in display order, for the quick choice on the toolbar.
    virtual std::vector<RaceFilterGroup> makeGroups() const = 0;
    // The hidden set a quick choice starts with.
    virtual std::vector<std::string> createNewSelectArray() const = 0;
    // The quick choice the page opens with.
    virtual uint64_t initialQuickChoice() const = 0;
    // Called after the groups were made for a quick choice, before the grid is rebuilt.
    virtual void willRebuildGrid() { }

    // Groups the matches by keyOf in the order their values first appear.
    std::vector<RaceFilterGroup> groupByKey(const Races&) const;
    // The number of matches whose value is hidden.
    int64_t getHideCount() const;
    // Hides the value of group `index`: appended to the hidden set (a league id, or a line on the
    // odds-line page, which keeps this name).
    void addLeagueToSelectArray(size_t index);
    // Shows the value of group `index` again: every entry equal to it leaves the hidden set.
    void removeDataFromSelectArray(size_t index);
    // The hidden set that hides every group: each group's value, in display order.
    std::vector<std::string> createAllDeselectArray() const;

private:
    std::shared_ptr<RaceFilterPageView> m_pageView;
    Races m_originalDataSource;
    std::vector<RaceFilterGroup> m_dataSource;
    std::optional<std::vector<std::string>> m_selectArray;
    bool m_isNeedCreateNewSelectArray = false;
};
