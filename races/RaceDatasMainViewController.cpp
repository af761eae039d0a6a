/*
 * Drives a league browser from two sources: a strip of tiles that pick a mode, and a search bar
 * that looks for leagues or teams. A tile tap goes through its own handler to runTile, which marks
 * the tile, sets the browser's mode and refreshes it; a search goes through textFieldShouldReturn,
 * which sets a keyword and refreshes the same browser. The glass over the tiles and browser is
 * shown when editing starts and faded out when it ends. The search type is shared through
 * KXConfigManager, and m_selectIndex remembers the marked tile for cells that are made or reused
 * later.
 */
#include "races/RaceDatasMainViewController.h"

#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "races/DataCenterCollectionViewCell.h"
#include "races/FilterByChooseView.h"
#include "races/PageDataTableViewController.h"
#include "races/RaceDatasMainView.h"
#include "service/KXConfigManager.h"
#include "ui/HNTextField.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/SearchBarView.h"

namespace {

constexpr double GlassDuration = 0.25;
constexpr const char* RaceDatasMainPageNameKey = "master_datas";
constexpr const char* SearchEvent = "search";
// The search type that looks for leagues; any other (2) looks for teams.
constexpr int64_t LeagueSearch = 1;

// The mode each tile gives the browser: the important leagues, a country's leagues or a
// continent's countries.
struct TileMode {
    // runTile tests important first, then country, and otherwise takes continent. An entry with
    // neither of the first two must therefore have a continent, since it is turned into a
    // std::string.
    bool important;
    const char* country;
    const char* continent;
};
// Entry i belongs to tile i of createCollectionDataSource. runTile checks its index against that
// list's size only, so both must keep the same length and order.
constexpr TileMode TileModes[] = {
    { true, nullptr, nullptr },
    { false, "4", nullptr },
    { false, nullptr, "3" },
    { false, nullptr, "2" },
    { false, nullptr, "4" },
    { false, nullptr, "6" },
    { false, nullptr, "10" },
};

}

RaceDatasMainViewController::RaceDatasMainViewController() = default;

// A tile's position is also the number its handler passes to runTile and its index in TileModes,
// so moving a tile means changing all three. The title key serves twice: it is localised for the
// label and sent as the analytics event name.
std::vector<RaceDatasMainViewController::Tile> RaceDatasMainViewController::createCollectionDataSource()
{
    using Screen = RaceDatasMainViewController;
    return {
        { "important_leagues", KIT_ACTION(&Screen::didImportantClick), "red_normal", "red_click" },
        { "globle_leagues", KIT_ACTION(&Screen::didGlobleClick), "blue_normal", "blue_click" },
        { "europe_leagues", KIT_ACTION(&Screen::didEuropeClick), "blue_normal", "green_click" },
        { "asia_leagues", KIT_ACTION(&Screen::didAsiaClick), "blue_normal", "oranger_click" },
        { "afric_leagues", KIT_ACTION(&Screen::didAfricClick), "blue_normal", "purple_click" },
        { "america_leagues", KIT_ACTION(&Screen::didAmericaClick), "blue_normal", "pink_click" },
        { "oceania_leagues", KIT_ACTION(&Screen::didOceaniaClick), "blue_normal", "indogo_click" },
    };
}

void RaceDatasMainViewController::loadView()
{
    setView(std::make_shared<RaceDatasMainView>());
}

// Uses viewIfLoaded and dereferences it, so it must be called only once the view exists. Code that
// may run earlier checks isViewLoaded first, as setSearchByType does.
RaceDatasMainView& RaceDatasMainViewController::mainView() const
{
    return static_cast<RaceDatasMainView&>(*viewIfLoaded());
}

void RaceDatasMainViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(RaceDatasMainPageNameKey));
    auto self = sharedAs<RaceDatasMainViewController>();
    auto& view = mainView();
    // Takes the stored search type; as the view is loaded by now, this also sets the button's
    // title.
    setSearchByType(KXConfigManager::sharedInstance().searchByType());

    auto& searchBar = *view.searchBarView();
    // A tap on the bar's cover, not on the text field itself, is what starts the editing state in
    // didClickSearchBar.
    auto coverTap = std::make_shared<kit::TapGestureRecognizer>();
    coverTap->addTarget(self, KIT_ACTION(&RaceDatasMainViewController::didClickSearchBar));
    searchBar.coverView().addGestureRecognizer(coverTap);
    searchBar.coverView().setUserInteractionEnabled(true);
    searchBar.textField().setDelegate(std::static_pointer_cast<kit::TextFieldDelegate>(self));
    searchBar.searchTypeButton().addTarget(self, KIT_ACTION(&RaceDatasMainViewController::didChangeSearchTypeClick), kit::ControlEventTouchUpInside);
    auto glassTap = std::make_shared<kit::TapGestureRecognizer>();
    glassTap->addTarget(self, KIT_ACTION(&RaceDatasMainViewController::didGlassTap));
    view.glassColorView()->addGestureRecognizer(glassTap);

    auto& tiles = *view.collectionView();
    tiles.setDelegate(std::static_pointer_cast<kit::CollectionViewDelegateFlowLayout>(self));
    tiles.setDataSource(std::static_pointer_cast<kit::CollectionViewDataSource>(self));
    // The class must be registered before the first cell is asked for, as cellForItemAtIndexPath
    // dequeues by this identifier.
    tiles.registerClass<DataCenterCollectionViewCell>(DataCenterCollectionViewCell::ReuseIdentifier);
    m_collectionDataSource = createCollectionDataSource();

    m_pageDataTableViewController = std::make_shared<PageDataTableViewController>();
    addChildViewController(m_pageDataTableViewController);
    // The browser's view gets its frame in viewDidLayoutSubviews, not here.
    view.bottomContentView()->addSubview(m_pageDataTableViewController->view());
    view.setNeedsLayout();
    // The start state equals tile 0, but is set without runTile, so no analytics event is sent for
    // a tap that did not happen. A cell for tile 0 made later picks up its mark from
    // m_selectIndex.
    m_pageDataTableViewController->setImportant(true);
    selectButton(0);
}

void RaceDatasMainViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    auto& view = mainView();
    // The bottom view's bounds are read just below, so its frame has to be settled first.
    view.layoutIfNeeded();
    const auto bounds = view.bottomContentView()->bounds();
    m_pageDataTableViewController->view()->setFrame({ 0, 0, bounds.width(), bounds.height() });
}

void RaceDatasMainViewController::setSearchByType(int64_t type)
{
    // The type is kept even without a view. The title needs no catching up then, because
    // viewDidLoad calls this again with the stored type.
    m_searchByType = type;
    if (!isViewLoaded())
        return;
    auto& button = mainView().searchBarView()->searchTypeButton();
    button.setTitle(kit::localizedString(type == LeagueSearch ? "league" : "team"), kit::ControlStateNormal);
    mainView().searchBarView()->setNeedsLayout();
}

long RaceDatasMainViewController::numberOfItemsInSection(kit::CollectionView&, long)
{
    return static_cast<long>(m_collectionDataSource.size());
}

std::shared_ptr<kit::CollectionViewCell> RaceDatasMainViewController::cellForItemAtIndexPath(kit::CollectionView& collection, const kit::IndexPath& indexPath)
{
    // A row outside the tile list gets its cell back without content, so the list is not read out
    // of range.
    auto cell = collection.dequeueReusableCellWithReuseIdentifier<DataCenterCollectionViewCell>(DataCenterCollectionViewCell::ReuseIdentifier, indexPath);
    if (!cell || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_collectionDataSource.size())
        return cell;
    const auto& tile = m_collectionDataSource[static_cast<size_t>(indexPath.row)];
    auto& button = *cell->button();
    button.setImage(kit::Image::imageNamed(tile.normalImage), kit::ControlStateNormal);
    button.setImage(kit::Image::imageNamed(tile.clickImage), kit::ControlStateHighlighted);
    button.setImage(kit::Image::imageNamed(tile.clickImage), kit::ControlStateSelected);
    cell->textLabel()->setText(kit::localizedString(tile.titleKey));
    // Restores the mark on a cell that was off screen, and so out of selectButton's reach, when
    // the selection changed.
    button.setSelected(indexPath.row == m_selectIndex);
    // A reused cell keeps no action of the tile it showed before.
    button.removeTarget(nullptr, {}, kit::ControlEventTouchUpInside);
    button.addTarget(sharedAs<RaceDatasMainViewController>(), tile.action, kit::ControlEventTouchUpInside);
    cell->setNeedsLayout();
    return cell;
}

kit::Size RaceDatasMainViewController::sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewFlowLayout&, const kit::IndexPath&)
{
    return { RaceDatasMainView::TileSize, RaceDatasMainView::TileSize };
}

// Takes the browser to a tile's mode. Tile 2, for example, sends the event "europe_leagues", is
// marked, and as TileModes[2] has only a continent calls setContinent("3"). The refresh comes
// after the mode is set, so that it loads the new one. Tapping the tile already marked refreshes
// too.
void RaceDatasMainViewController::runTile(int64_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_collectionDataSource.size())
        return;
    kit::AnalyticsReporter::shared().event(m_collectionDataSource[static_cast<size_t>(index)].titleKey);
    selectButton(index);
    const auto& mode = TileModes[index];
    if (mode.important)
        m_pageDataTableViewController->setImportant(true);
    else if (mode.country)
        m_pageDataTableViewController->setCountry(std::string(mode.country));
    else
        m_pageDataTableViewController->setContinent(std::string(mode.continent));
    m_pageDataTableViewController->beginRefresh();
    // The search bar no longer names a search.
    mainView().searchBarView()->setQuery(std::nullopt);
}

// A control action does not carry the tile's index, so each tile has a handler of its own with the
// number written in.
void RaceDatasMainViewController::didImportantClick(kit::Control*)
{
    runTile(0);
}
void RaceDatasMainViewController::didGlobleClick(kit::Control*)
{
    runTile(1);
}
void RaceDatasMainViewController::didEuropeClick(kit::Control*)
{
    runTile(2);
}
void RaceDatasMainViewController::didAsiaClick(kit::Control*)
{
    runTile(3);
}
void RaceDatasMainViewController::didAfricClick(kit::Control*)
{
    runTile(4);
}
void RaceDatasMainViewController::didAmericaClick(kit::Control*)
{
    runTile(5);
}
void RaceDatasMainViewController::didOceaniaClick(kit::Control*)
{
    runTile(6);
}

// Moves the mark from the old tile to the new one. The old cell is cleared before m_selectIndex is
// overwritten, since the index is the only record of it. With the same index twice, the button is
// cleared and then set again, so it ends up selected.
void RaceDatasMainViewController::selectButton(int64_t index)
{
    auto& tiles = *mainView().collectionView();
    // A negative index means that no tile is marked yet. A tile that is off screen has no cell;
    // the cast then gives null and only the index changes.
    if (m_selectIndex >= 0) {
        if (auto cell = std::dynamic_pointer_cast<DataCenterCollectionViewCell>(tiles.cellForItemAtIndexPath({ 0, static_cast<long>(m_selectIndex) })))
            cell->button()->setSelected(false);
    }
    m_selectIndex = index;
    if (auto cell = std::dynamic_pointer_cast<DataCenterCollectionViewCell>(tiles.cellForItemAtIndexPath({ 0, static_cast<long>(index) })))
        cell->button()->setSelected(true);
}

void RaceDatasMainViewController::didClickSearchBar(kit::TapGestureRecognizer*)
{
    kit::AnalyticsReporter::shared().event(SearchEvent);
    mainView().searchBarView()->startEditingAnimation();
    auto glass = mainView().glassColorView();
    // The glass is made visible before the animation, as a hidden view would not show the fade.
    // The lambda holds its own shared_ptr to it.
    glass->setHidden(false);
    kit::View::animate(GlassDuration, [glass] { glass->setAlpha(1); });
}

void RaceDatasMainViewController::didGlassTap(kit::TapGestureRecognizer*)
{
    // Only ends the editing; the bar and the glass are put back by textFieldDidEndEditing, which
    // the field calls on its delegate.
    mainView().searchBarView()->textField().resignFirstResponder();
}

// Starts a search with the typed text. The keyboard goes away in any case, but an empty text, or
// one equal to the browser's current keyword of the chosen type, starts nothing. With "cup" as the
// league keyword, entering "cup" again is skipped; after a switch to teams it is compared with the
// team keyword instead and can run.
bool RaceDatasMainViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    const std::string text = field.text();
    auto& browser = *m_pageDataTableViewController;
    const bool league = m_searchByType == LeagueSearch;
    const auto& current = league ? browser.searchKeyword() : browser.teamSearchKeyword();
    if ((current && *current == text) || text.empty())
        return true;
    if (league)
        browser.setSearchKeyword(text);
    else
        browser.setTeamSearchKeyword(text);
    browser.beginRefresh();
    // The bar keeps showing what was searched, whatever the list finds.
    mainView().searchBarView()->setQuery(text);
    return true;
}

void RaceDatasMainViewController::textFieldDidEndEditing(kit::TextField&)
{
    // Reached both from the return key and from a tap on the glass, so the cleanup is in one
    // place.
    mainView().searchBarView()->finishEditingAnimation();
    auto glass = mainView().glassColorView();
    // The glass is hidden only in the completion block; hiding it at once would cut off the fade.
    kit::View::animate(
        GlassDuration, [glass] { glass->setAlpha(0); }, [glass](bool) { glass->setHidden(true); });
}

void RaceDatasMainViewController::didChangeSearchTypeClick(kit::Control*)
{
    // The button works as a toggle: while the chooser is on screen a tap dismisses it. The member
    // keeps the last chooser for this test, and its superview tells whether it is still shown.
    if (m_searchTypeChooseView && m_searchTypeChooseView->superview()) {
        m_searchTypeChooseView->dismissAnimated(true);
        return;
    }
    m_searchTypeChooseView = std::make_shared<FilterByChooseView>();
    m_searchTypeChooseView->wireTable();
    m_searchTypeChooseView->setIsTapToDismiss(true);
    m_searchTypeChooseView->setDelegate(std::static_pointer_cast<PresentChooseViewDelegate>(sharedAs<RaceDatasMainViewController>()));
    // The chooser starts from the type in use, so picking that one again is seen as no change in
    // presentChooseViewDidChose.
    m_searchTypeChooseView->setSearchByType(m_searchByType);
    m_searchTypeChooseView->presentAnimated(true, {}, *view());
}

void RaceDatasMainViewController::presentChooseViewDidChose(PresentChooseView& chooser)
{
    // The delegate call passes the base type, so any other kind of chooser is ignored here.
    auto* filter = dynamic_cast<FilterByChooseView*>(&chooser);
    if (!filter || filter->searchByType() == m_searchByType)
        return;
    // The choice is stored for the next viewDidLoad, then applied to this screen. No search is
    // started; the new type counts from the next press of the return key.
    KXConfigManager::sharedInstance().setSearchByType(filter->searchByType());
    setSearchByType(filter->searchByType());
}
