/*
 * Shows one of three rankings at a time and runs the period choosers of two of them. The toolbar's
 * callback is the hub: a newly selected tab brings in its list, a repeated one toggles its
 * chooser, and m_lastSelectButton tells the two apart. A choice comes back through
 * presentChooseViewDidChose to one of the index setters, which stores it, retitles the tab and
 * informs the list if it has been made. Each of the two tabs keeps its own titles, index and
 * chooser.
 */
#include "tips/RankListContentViewController.h"

#include "kit/base/Localization.h"
#include "tips/LoserRankListViewController.h"
#include "tips/PrefessionalRankListViewController.h"
#include "tips/WealthRankListViewController.h"
#include "ui/ColorAdditional.h"
#include "ui/SingleChooseView.h"

namespace {

// A position in these tables is also the chooser's index and the number handed to the list's
// setChooseIndex, so reordering the keys changes which period a title stands for.
constexpr const char* PrefessionalTitleKeys[] = { "week_prefessional_rank_list", "month_prefessional_rank_list", "season_prefessional_rank_list" };
constexpr const char* LoserTitleKeys[] = { "week_loser_rank_list", "month_loser_rank_list", "season_loser_rank_list" };
constexpr double ChooserTopSpace = 0;

// Taking a reference to an array of exactly three makes a table of another length fail to compile.
std::vector<std::string> localizedTitles(const char* const (&keys)[3])
{
    std::vector<std::string> titles;
    for (const char* key : keys)
        titles.push_back(kit::localizedString(key));
    return titles;
}

}

// The callback only asks for a layout; the child's frame is set in viewDidLayoutSubviews.
RankListContentViewController::RankListContentViewController()
    : m_childScreens(*this, [this](kit::ViewController&) { view()->setNeedsLayout(); })
{
}

void RankListContentViewController::loadView()
{
    auto view = std::make_shared<RankListContentView>();
    setView(view);
}

RankListContentView& RankListContentViewController::contentView()
{
    // The cast is unchecked and relies on loadView having installed a RankListContentView.
    return static_cast<RankListContentView&>(*view());
}

void RankListContentViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    // The titles have to be there before the index is set, since the setter skips the retitling
    // for an index outside the array.
    m_prefessionalArray = localizedTitles(PrefessionalTitleKeys);
    setPrefessionalChooseIndex(0);
    m_loserArray = localizedTitles(LoserTitleKeys);
    setLoserChooseIndex(0);
    auto& toolbar = *contentView().toolbar();
    // The delegate goes in before the first selection so that the report of it can reach this
    // controller, which shows a list only from that callback.
    toolbar.setDelegate(std::static_pointer_cast<IndicatorToolbarDelegate>(sharedAs<RankListContentViewController>()));
    toolbar.setSelectedIndex(0);
}

void RankListContentViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    if (auto current = m_childScreens.currentViewController())
        current->view()->setFrame(contentView().bottomView()->bounds());
}

void RankListContentViewController::indicatorToobarSelectedButtonDidChanged(IndicatorToolbar& toolbar)
{
    auto selected = toolbar.selectedButton();
    auto& content = contentView();
    // On the first report m_lastSelectButton is still null, so it counts as a new selection; a
    // null selection is never a repeat.
    const bool again = selected && selected == m_lastSelectButton;
    if (selected == content.prefessionalButton()) {
        if (again) {
            toggleChooser(m_prefessionalChooseView, m_prefessionalChooseIndex, m_prefessionalArray);
        } else {
            // This tab's own chooser was closed when the tab was left, so only the loser chooser
            // can still be open.
            dismissChooser(m_loserChooseView);
            // A list starts on the week; its period changes only once it exists.
            if (!m_prefessionalRankListViewController)
                m_prefessionalRankListViewController = std::make_shared<PrefessionalRankListViewController>();
            exchangeViewController(m_prefessionalRankListViewController);
        }
    } else if (selected == content.wealthButton()) {
        // Either neighbour may have been the previous tab, so both choosers are closed.
        dismissChooser(m_loserChooseView);
        dismissChooser(m_prefessionalChooseView);
        if (!again) {
            if (!m_wealthRankListViewController)
                m_wealthRankListViewController = std::make_shared<WealthRankListViewController>();
            exchangeViewController(m_wealthRankListViewController);
        }
    } else if (selected == content.loserButton()) {
        if (again) {
            toggleChooser(m_loserChooseView, m_loserChooseIndex, m_loserArray);
        } else {
            dismissChooser(m_prefessionalChooseView);
            if (!m_loserRankListViewController)
                m_loserRankListViewController = std::make_shared<LoserRankListViewController>();
            exchangeViewController(m_loserRankListViewController);
        }
    }
    // Stored for a null selection too, after which the next tab counts as newly selected.
    m_lastSelectButton = selected;
}

void RankListContentViewController::toggleChooser(std::shared_ptr<SingleChooseView>& chooser, long chosen, const std::vector<std::string>& titles)
{
    if (chooser && chooser->isPresented()) {
        chooser->dismissAnimated(true);
        return;
    }
    // The parameter refers to the member, so each opening replaces the previous chooser there, and
    // presentChooseViewDidChose identifies the sender by that member.
    chooser = std::make_shared<SingleChooseView>();
    chooser->setIsTapToDismiss(true);
    chooser->setDelegate(std::static_pointer_cast<PresentChooseViewDelegate>(sharedAs<RankListContentViewController>()));
    chooser->setChooseIndex(chosen);
    chooser->setDataSource(titles);
    chooser->setTextNormalColor(ColorAdditional::textBlackColor());
    chooser->setTopSpace(ChooserTopSpace);
    chooser->presentAnimated(true, {}, *contentView().bottomView());
}

void RankListContentViewController::dismissChooser(const std::shared_ptr<SingleChooseView>& chooser)
{
    if (chooser && chooser->isPresented())
        chooser->dismissAnimated(true);
}

// The sender is matched by address; a chooser that has since been replaced matches neither member
// and is ignored.
void RankListContentViewController::presentChooseViewDidChose(PresentChooseView& chooser)
{
    if (&chooser == m_prefessionalChooseView.get()) {
        if (m_prefessionalChooseView->chooseIndex() != m_prefessionalChooseIndex)
            setPrefessionalChooseIndex(static_cast<long>(m_prefessionalChooseView->chooseIndex()));
    } else if (&chooser == m_loserChooseView.get()) {
        if (m_loserChooseView->chooseIndex() != m_loserChooseIndex)
            setLoserChooseIndex(static_cast<long>(m_loserChooseView->chooseIndex()));
    }
}

void RankListContentViewController::retitle(kit::Button& button, const std::string& title)
{
    // The title is set for each of these states so that none keeps the previous period's text.
    for (auto state : { kit::ControlStateNormal, kit::ControlStateHighlighted, kit::ControlStateSelected })
        button.setTitle(title, state);
    button.setNeedsLayout();
}

void RankListContentViewController::setPrefessionalChooseIndex(long index)
{
    m_prefessionalChooseIndex = index;
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // three titles, 0 to 2 retitle the button; another index leaves the title but is still stored
    // and passed on.
    if (index >= 0 && static_cast<size_t>(index) < m_prefessionalArray.size())
        retitle(*contentView().prefessionalButton(), m_prefessionalArray[static_cast<size_t>(index)]);
    if (m_prefessionalRankListViewController)
        m_prefessionalRankListViewController->setChooseIndex(index);
}

void RankListContentViewController::setLoserChooseIndex(long index)
{
    // Stored even while the list does not exist yet; the list is told only if it has been made.
    m_loserChooseIndex = index;
    if (m_loserRankListViewController)
        m_loserRankListViewController->setChooseIndex(index);
    if (index >= 0 && static_cast<size_t>(index) < m_loserArray.size())
        retitle(*contentView().loserButton(), m_loserArray[static_cast<size_t>(index)]);
}

void RankListContentViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& child)
{
    m_childScreens.show(child, *contentView().bottomView());
}
