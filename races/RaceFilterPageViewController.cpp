/*
 * Keeps a grid of grouped matches, a hidden set of group values and a bottom bar in step. A quick
 * choice on the toolbar regroups the matches, settles the hidden set and refills the grid. Taps on
 * a grid button or on the bottom check then change the hidden set and the bar directly, without
 * regrouping. The bar's number counts matches, not groups. The page view must be set before
 * viewDidLoad, which connects the delegates and makes the opening choice.
 */
#include "races/RaceFilterPageViewController.h"

#include "kit/ui/Button.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "races/RaceFilterBottomView.h"
#include "races/RaceFilterPageView.h"

#include <algorithm>

void RaceFilterPageViewController::setPageView(std::shared_ptr<RaceFilterPageView> view)
{
    // Copied before the move below, which leaves `view` empty; pageView() dereferences this
    // pointer without a check.
    m_pageView = view;
    setView(std::move(view));
}

IndicatorToolbar& RaceFilterPageViewController::toolbar() const
{
    return *pageView().toolbar();
}

void RaceFilterPageViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    auto self = sharedAs<RaceFilterPageViewController>();
    // Reset before the opening choice below, so that this choice can keep a carried-over hidden
    // set.
    m_isNeedCreateNewSelectArray = false;
    pageView().selectView()->setDelegate(std::static_pointer_cast<MultiButtonSelectViewDelegate>(self));
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(self, KIT_ACTION(&RaceFilterPageViewController::selectAllClicked));
    pageView().bottomView()->selectView()->addGestureRecognizer(tap);
    pageView().bottomView()->selectView()->setUserInteractionEnabled(true);
    toolbar().setDelegate(std::static_pointer_cast<IndicatorToolbarDelegate>(self));
    // Comes last: the delegate must be in place for the opening choice to reach
    // indicatorToobarSelectedButtonDidChanged.
    toolbar().setSelectedIndex(initialQuickChoice());
}

void RaceFilterPageViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    view()->layoutIfNeeded();
}

// Looks each key up among the groups made so far, so keys A, B, A give group A with two matches,
// then B with one. Null matches are left out.
std::vector<RaceFilterGroup> RaceFilterPageViewController::groupByKey(const Races& races) const
{
    std::vector<RaceFilterGroup> groups;
    for (const auto& race : races) {
        if (!race)
            continue;
        std::string key = keyOf(*race);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const RaceFilterGroup& group) { return group.key == key; });
        if (found != groups.end())
            found->races.push_back(race);
        else
            groups.push_back({ std::move(key), { race } });
    }
    return groups;
}

// Counts matches rather than entries of the hidden set, so a duplicate entry or a value that no
// match has adds nothing.
int64_t RaceFilterPageViewController::getHideCount() const
{
    if (!m_selectArray)
        return 0;
    const auto& hidden = *m_selectArray;
    return std::count_if(m_originalDataSource.begin(), m_originalDataSource.end(), [&](const auto& race) {
        return race && std::find(hidden.begin(), hidden.end(), keyOf(*race)) != hidden.end();
    });
}

bool RaceFilterPageViewController::hidesEveryGroup() const
{
    // all_of is true for an empty range, so a page without groups needs its own answer.
    if (m_dataSource.empty())
        return false;
    const auto hidden = m_selectArray.value_or(std::vector<std::string> {});
    return std::all_of(m_dataSource.begin(), m_dataSource.end(), [&](const RaceFilterGroup& group) {
        return std::find(hidden.begin(), hidden.end(), group.key) != hidden.end();
    });
}

void RaceFilterPageViewController::indicatorToobarSelectedButtonDidChanged(IndicatorToolbar& bar)
{
    // With no button selected, the groups, the hidden set and the flag all stay as they are.
    if (bar.selectedIndex() == IndicatorToolbar::NotFound)
        return;
    auto& bottom = *pageView().bottomView();
    m_dataSource = makeGroups();
    // An empty hidden set differs from none: empty is a carried-over choice to hide nothing and is
    // kept, while none makes the page create its own.
    if (!m_isNeedCreateNewSelectArray && m_selectArray) {
        if (m_selectArray->empty()) {
            bottom.setIsSelected(true);
            bottom.setHideCount(0);
        } else {
            bottom.setIsSelected(false);
            bottom.setHideCount(getHideCount());
        }
    } else {
        // Must follow makeGroups and precede getHideCount, which reads the hidden set stored here.
        m_selectArray = createNewSelectArray();
        const int64_t count = getHideCount();
        bottom.setHideCount(count);
        bottom.setIsSelected(count == 0);
    }
    // From here on, each handled choice makes a new hidden set.
    m_isNeedCreateNewSelectArray = true;
    willRebuildGrid();
    auto& grid = *pageView().selectView();
    grid.setSelectedArray(*m_selectArray);
    grid.setDataSource(m_dataSource);
    view()->setNeedsLayout();
}

void RaceFilterPageViewController::multiButtonSelectViewSelectButtonClicked(kit::Button& button)
{
    if (button.tag() < 0 || static_cast<size_t>(button.tag()) >= m_dataSource.size())
        return;
    const auto index = static_cast<size_t>(button.tag());
    auto& bottom = *pageView().bottomView();
    int64_t count = bottom.hideCount();
    const auto size = static_cast<int64_t>(m_dataSource[index].races.size());
    // The button still has its state from before the tap: selected means its group is shown, so
    // this tap hides it. With 3 matches hidden, hiding a group of 2 gives 5.
    if (button.isSelected()) {
        count += size;
        addLeagueToSelectArray(index);
    } else {
        count -= size;
        removeDataFromSelectArray(index);
    }
    bottom.setHideCount(count);
    // Only the two extremes move the check; a count between them leaves it as it was.
    if (count == static_cast<int64_t>(m_originalDataSource.size()))
        bottom.setIsSelected(false);
    else if (count == 0)
        bottom.setIsSelected(true);
    button.setSelected(!button.isSelected());
    // Both helpers above create the hidden set if there was none, so it holds a value here.
    pageView().selectView()->setSelectedArray(*m_selectArray);
}

void RaceFilterPageViewController::addLeagueToSelectArray(size_t index)
{
    if (!m_selectArray)
        m_selectArray.emplace();
    if (index < m_dataSource.size())
        m_selectArray->push_back(m_dataSource[index].key);
}

void RaceFilterPageViewController::removeDataFromSelectArray(size_t index)
{
    if (!m_selectArray)
        m_selectArray.emplace();
    if (index < m_dataSource.size())
        std::erase(*m_selectArray, m_dataSource[index].key);
}

std::vector<std::string> RaceFilterPageViewController::createAllDeselectArray() const
{
    std::vector<std::string> every;
    for (const auto& group : m_dataSource)
        every.push_back(group.key);
    return every;
}

void RaceFilterPageViewController::selectAllClicked(kit::TapGestureRecognizer*)
{
    auto& bottom = *pageView().bottomView();
    auto& grid = *pageView().selectView();
    if (bottom.isSelected()) {
        grid.selectAll(false);
        bottom.setHideCount(static_cast<int64_t>(m_originalDataSource.size()));
        m_selectArray = createAllDeselectArray();
        bottom.setIsSelected(false);
    } else {
        grid.selectAll(true);
        bottom.setHideCount(0);
        // An empty set rather than none, which the dereference below relies on.
        m_selectArray = std::vector<std::string> {};
        bottom.setIsSelected(true);
    }
    grid.setSelectedArray(*m_selectArray);
}
