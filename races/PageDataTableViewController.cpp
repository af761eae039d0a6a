/*
 * Loads pages of leagues, countries or teams, groups them into sections by initial and opens the
 * next screen for a tapped row. The mode values choose the request; each answer carries the mode
 * it was asked for, so the rows are always recorded under the mode they answer. New rows pass
 * through setOriginalArray(), which rebuilds the sections and initials, then the table reloads,
 * and last the strip of initials is rebuilt from the measured table. Refresh asks for page 1,
 * load-more for the page number kept here.
 */
#include "races/PageDataTableViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TableViewCell.h"
#include "races/RacesViewController.h"
#include "service/models/ResCountryData.h"
#include "service/models/ResLeaguesData.h"
#include "service/models/ResTeamsData.h"
#include "service/requests/ReqCountry.h"
#include "service/requests/ReqLeagues.h"
#include "service/requests/ReqTeamSearch.h"
#include "ui/ColorAdditional.h"
#include "ui/ColorfulButton.h"
#include "ui/DataEmptyView.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"
#include "ui/PageDataTableViewHeaderFooterView.h"
#include "ui/ScreenSize.h"

#include <cmath>

namespace {

// Layout.
constexpr double PageDataTableRowFontSize = 13;
constexpr double InitialFontSize = 11;
constexpr double InitialCornerRadius = 7;
constexpr const char* InitialTitleColor = "777778";
// The title of an item that has no initial.
constexpr const char* MissingInitial = "#";

// At most `limit` characters (code points) of UTF-8 text, never cutting one in two.
std::string firstCharacters(const std::string& text, size_t limit)
{
    // Bytes of the form 10xxxxxx continue a character, so only the others are counted, and the cut
    // falls just before the first character over the limit. With a limit of 2 and the bytes 61 C3
    // A9 62, the count reaches 2 at C3, and 62 ends the text after three bytes. A text within the
    // limit is returned whole.
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte & 0xC0) != 0x80) {
            if (count == limit)
                return text.substr(0, at);
            ++count;
        }
    }
    return text;
}

// Turns a model list into base-class items. A missing list gives no items and null entries are
// dropped, which lets the sectioning and the cells dereference each item without a test.
template<typename T>
PageDataTableViewController::Items itemsOf(const ModelList<T>& list)
{
    PageDataTableViewController::Items items;
    if (list)
        for (const auto& item : *list)
            if (item)
                items.push_back(item);
    return items;
}

}

PageDataTableViewController::PageDataTableViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
}

void PageDataTableViewController::setModeValues(ModeValues values)
{
    // The whole struct is replaced, not one field: each setter passes a value with a single member
    // named, and the members left out take their defaults. This is what keeps the modes exclusive.
    m_modeValues = std::move(values);
}

void PageDataTableViewController::setImportant(bool important)
{
    setModeValues({ .important = important });
}

void PageDataTableViewController::setCountry(std::optional<std::string> country)
{
    setModeValues({ .country = std::move(country) });
}

void PageDataTableViewController::setContinent(std::optional<std::string> continent)
{
    setModeValues({ .continent = std::move(continent) });
}

void PageDataTableViewController::setSearchKeyword(std::optional<std::string> keyword)
{
    setModeValues({ .searchKeyword = std::move(keyword) });
}

void PageDataTableViewController::setTeamSearchKeyword(std::optional<std::string> keyword)
{
    setModeValues({ .teamSearchKeyword = std::move(keyword) });
}

PageDataTableViewController::Mode PageDataTableViewController::mode() const
{
    // An optional counts as set even when it holds an empty string, so an empty team keyword still
    // means a team search.
    if (m_modeValues.teamSearchKeyword)
        return Mode::TeamSearch;
    if (m_modeValues.continent)
        return Mode::Continent;
    if (m_modeValues.important)
        return Mode::Important;
    if (m_modeValues.country)
        return Mode::Country;
    // Also reached when no value is set at all, as after setCountry(std::nullopt) or on a new
    // browser.
    return Mode::LeagueSearch;
}

void PageDataTableViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::clearColor());
    auto& table = tableView();
    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
    table.setSeparatorColor(ColorAdditional::tableViewSeparatorColor());
    setIsMoveRefreshViewToBelow(false);
    dataEmptyView()->setTitle(kit::localizedString("race_no_league"));
    table.registerClass<kit::TableViewCell>(CellIdentifier);
    table.registerClass<PageDataTableViewHeaderFooterView>(HeaderIdentifier);
    // Started last, once the cell and header classes the rows need are registered. The mode is
    // read when the load itself begins, so a setter called before then still decides what is
    // fetched.
    beginFirstRefreshAfterDelay();
}

void PageDataTableViewController::viewDidLayoutSubviews()
{
    BaseTableViewRefreshController::viewDidLayoutSubviews();
    if (m_selectInitialView && !m_selectInitialView->isHidden())
        tableView().bringSubviewToFront(m_selectInitialView.get());
}

std::shared_ptr<kit::HttpOperation> PageDataTableViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    // A copy, because a setter may change the mode while the request runs; the handlers must file
    // the answer under the mode that was asked for, not the one set by then.
    const ModeValues loaded = m_modeValues;
    // The handlers hold the browser weakly: one that is left goes at once, and its late answer finds
    // nobody.
    std::weak_ptr<PageDataTableViewController> weakSelf = sharedAs<PageDataTableViewController>();
    auto failed = [weakSelf, page, loaded, completion](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // Only a failed refresh may clear rows. A failed later page leaves the rows and the page
        // number alone, so the next load-more asks for the same page again.
        if (page == 1)
            self->didFailRefresh(loaded);
        completion(operation, outcome);
    };
    if (mode() == Mode::TeamSearch) {
        // The empty-list text is set again on each refresh, since one browser can change between
        // team and league modes.
        if (page == 1)
            dataEmptyView()->setTitle(kit::localizedString("race_no_team"));
        auto request = std::make_shared<ReqTeamSearch>();
        request->setPageNumber(page);
        request->setPerPageCount(PerPage);
        // mode() gives TeamSearch only when this keyword is set, so the dereference has a value.
        request->setKeyword(firstCharacters(*m_modeValues.teamSearchKeyword, SearchLengthLimit));
        return request->request(
            [weakSelf, page, loaded, completion](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<ResTeamsData>& data) {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                // An answer without data still completes as succeeded, but leaves the rows, the
                // page number and the recorded mode as they were.
                if (data)
                    self->didLoadPage(page, itemsOf(data->teams()), data->totalCount(), loaded);
                // Completion comes after the rows are in place, so whatever it runs finds the
                // table already reloaded.
                completion(operation, RequestOutcome::succeeded());
            },
            failed);
    }
    if (mode() == Mode::Continent) {
        auto request = std::make_shared<ReqCountry>();
        request->setPageNumber(page);
        request->setPerPageCount(PerPage);
        request->setContinent(m_modeValues.continent);
        return request->request(
            [weakSelf, page, loaded, completion](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<ResCountryData>& data) {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                if (data)
                    self->didLoadPage(page, itemsOf(data->countries()), data->totalCount(), loaded);
                completion(operation, RequestOutcome::succeeded());
            },
            failed);
    }
    if (page == 1)
        dataEmptyView()->setTitle(kit::localizedString("race_no_league"));
    // Important leagues, a country's leagues and the league search share this request. Since the
    // setters leave at most one of the three values set, passing them all on selects the right
    // list.
    auto request = std::make_shared<ReqLeagues>();
    request->setPageNumber(page);
    request->setPerPageCount(PerPage);
    request->setImportant(m_modeValues.important);
    request->setCountry(m_modeValues.country);
    if (m_modeValues.searchKeyword)
        request->setSearchKeyword(firstCharacters(*m_modeValues.searchKeyword, SearchLengthLimit));
    return request->request(
        [weakSelf, page, loaded, completion](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<ResLeaguesData>& data) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            if (data)
                self->didLoadPage(page, itemsOf(data->leagues()), data->totalCount(), loaded);
            completion(operation, RequestOutcome::succeeded());
        },
        failed);
}

// Page 1 replaces the rows and later pages are appended. With 2300 items at 1000 a page, page 1
// sets the next page to 2 and finds 1000 < 2300, so more is expected; pages 2 and 3 move the
// number to 4; page 4 comes back empty, which ends the loading and leaves the number at 4.
void PageDataTableViewController::didLoadPage(uint64_t page, Items items, unsigned long total, const ModeValues& loaded)
{
    m_shownModeValues = loaded;
    if (page == 1) {
        m_pageNumber = 2;
        // The size must be read before the items are moved away on the next line.
        m_hasMoreData = items.size() < total;
        setOriginalArray(std::move(items));
    } else {
        const bool any = !items.empty();
        // The full list is sectioned again rather than the new page alone, so a run of equal
        // initials that crosses a page boundary becomes one section instead of two.
        Items all = m_originalArray;
        all.insert(all.end(), items.begin(), items.end());
        setOriginalArray(std::move(all));
        if (any)
            ++m_pageNumber;
        m_hasMoreData = any;
    }
    // The reload goes before the strip is built, because the strip's visibility depends on the
    // content height of the new rows.
    tableView().reloadData();
    createSelectedInitialView();
}

void PageDataTableViewController::didFailRefresh(const ModeValues& failed)
{
    // The rows of another mode would read as the answer of this one; those of this mode still
    // answer it, whatever was set and cut short since they came.
    if (failed == m_shownModeValues || m_originalArray.empty())
        return;
    // The emptied list now stands for the failed mode. With no more data expected, load-more stays
    // off until a refresh brings page 1.
    m_shownModeValues = failed;
    m_hasMoreData = false;
    setOriginalArray({});
    tableView().reloadData();
    createSelectedInitialView();
}

void PageDataTableViewController::networkConnectionError()
{
    // An unsent refresh of a new mode answers no more for the earlier rows than a failed one.
    didFailRefresh(m_modeValues);
    BaseTableViewRefreshController::networkConnectionError();
}

std::shared_ptr<kit::HttpOperation> PageDataTableViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(1, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> PageDataTableViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    // The number moves on only after a page that held items, so a page that failed is asked for
    // again.
    return loadPage(m_pageNumber, std::move(completion));
}

bool PageDataTableViewController::canLoading()
{
    return BaseTableViewRefreshController::canLoading() && m_hasMoreData;
}

// Only neighbours are compared, so nothing is sorted or merged across the list: initials A, A, B,
// A give the sections [A, A], [B], [A] and the initials A, B, A. Both results have the same
// length, and an index into one is valid in the other; the headers and the strip rely on that. No
// section is empty, as each is created with its first item.
std::vector<PageDataTableViewController::Items> PageDataTableViewController::calculateInitialArray(const Items& items, std::vector<std::string>& initials)
{
    std::vector<Items> sections;
    initials.clear();
    for (const auto& item : items) {
        const std::string initial = item->initial().value_or(MissingInitial);
        if (!sections.empty() && initial == initials.back()) {
            sections.back().push_back(item);
            continue;
        }
        sections.push_back({ item });
        initials.push_back(initial);
    }
    return sections;
}

// The one place that changes the rows. The flat list, the sections and the initials must match, so
// assigning any of them elsewhere would put the table and the strip out of step.
void PageDataTableViewController::setOriginalArray(Items items)
{
    m_originalArray = std::move(items);
    m_tableViewDataSource = calculateInitialArray(m_originalArray, m_initialArray);
}

void PageDataTableViewController::createSelectedInitialView()
{
    auto& table = tableView();
    // The strip is made once and kept; later calls only give it new buttons. It is a subview of
    // the table, so it lives in the scrolled content and has to be moved along while scrolling.
    if (!m_selectInitialView) {
        m_selectInitialView = std::make_shared<SelectinitialView>();
        table.addSubview(m_selectInitialView);
        m_selectInitialView->setDelegate(std::static_pointer_cast<SelectInitialViewDelegate>(sharedAs<PageDataTableViewController>()));
    }
    std::vector<std::shared_ptr<kit::Button>> buttons;
    // One button per section in section order, so that a button's position can serve as the
    // section index when it is tapped.
    for (const auto& initial : m_initialArray) {
        auto button = std::make_shared<ColorfulButton>();
        button->setTitle(initial, kit::ControlStateNormal);
        button->titleLabel()->setFont(FontAdditional::defaultBoldFontWithSize(InitialFontSize));
        button->setTitleColor(kit::Color::colorWithHexRGB(InitialTitleColor), kit::ControlStateNormal);
        button->setBackgroundColor(kit::Color::clearColor(), kit::ControlStateNormal);
        button->layer().setCornerRadius(InitialCornerRadius);
        button->setClipsToBounds(true);
        buttons.push_back(std::move(button));
    }
    m_selectInitialView->setButtons(std::move(buttons));
    // The layout is forced here so that the frame and content size read below belong to the rows
    // just reloaded.
    table.layoutIfNeeded();
    const double stripHeight = m_selectInitialView->getViewHeight();
    const double stripWidth = m_selectInitialView->getViewWidth();
    const double height = table.frame().height();
    // The strip must fit inside the table, and the content must be taller than the table, since a
    // list that fits needs no jumps. For a table 500 high and a strip 200 high, content of 530
    // with four initials shows it, while content of 480 hides it.
    const bool shown = height > stripHeight && table.contentSize().height > height && m_initialArray.size() >= StripMinimumInitials && !ScreenSize::isShortest();
    m_selectInitialView->setHidden(!shown);
    if (shown) {
        m_selectInitialView->setFrame({ table.frame().width() - stripWidth, (height - stripHeight) / 2, stripWidth, stripHeight });
        // Over the rows the reload has just put in.
        table.bringSubviewToFront(m_selectInitialView.get());
    }
}

void PageDataTableViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    BaseTableViewRefreshController::scrollViewDidScroll(scrollView);
    // The strip does not exist until the first answer or cleared refresh has built it.
    if (!m_selectInitialView || &scrollView != &tableView())
        return;
    const double offset = scrollView.contentOffset().y;
    // Outside the rows the strip stays where it last was: above the top while pulling down, past
    // the content, or beyond the last item. The last test counts rows alone, so with 20 items it
    // stops the strip from an offset of 1000 on.
    if (offset < 0 || offset >= scrollView.contentSize().height || std::floor(offset / RowHeight) >= static_cast<double>(m_originalArray.size()))
        return;
    auto frame = m_selectInitialView->frame();
    // Adding the offset cancels the scrolling and keeps the strip centred on screen. With a table
    // 500 high, a strip 200 high and an offset of 300, its top is 150 + 300 = 450.
    m_selectInitialView->setFrame({ frame.x(), (scrollView.frame().height() - frame.height()) / 2 + offset, frame.width(), frame.height() });
    scrollView.bringSubviewToFront(m_selectInitialView.get());
}

void PageDataTableViewController::selectInitialViewSelectedButton(int64_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_tableViewDataSource.size())
        return;
    // Row 0 exists in each section, as a section is created with an item. The jump is not
    // animated.
    tableView().scrollToRowAtIndexPath({ static_cast<long>(index), 0 }, kit::TableViewScrollPosition::Top, false);
}

long PageDataTableViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return static_cast<long>(m_tableViewDataSource.size());
}

long PageDataTableViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    if (section < 0 || static_cast<size_t>(section) >= m_tableViewDataSource.size())
        return 0;
    return static_cast<long>(m_tableViewDataSource[static_cast<size_t>(section)].size());
}

std::shared_ptr<kit::TableViewCell> PageDataTableViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<kit::TableViewCell>(CellIdentifier, indexPath);
    if (!cell)
        return cell;
    // The at() calls throw on an index path outside the sections instead of reading past the end.
    const auto& item = m_tableViewDataSource.at(static_cast<size_t>(indexPath.section)).at(static_cast<size_t>(indexPath.row));
    cell->textLabel()->setText(DisplayText::name(item->name()));
    cell->textLabel()->setFont(FontAdditional::defaultFontWithSize(PageDataTableRowFontSize));
    cell->textLabel()->setTextColor(ColorAdditional::textBlackColor());
    return cell;
}

double PageDataTableViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

double PageDataTableViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return HeaderHeight;
}

std::shared_ptr<kit::View> PageDataTableViewController::viewForHeaderInSection(kit::TableView& table, long section)
{
    auto header = std::dynamic_pointer_cast<PageDataTableViewHeaderFooterView>(table.dequeueReusableHeaderFooterViewWithIdentifier(HeaderIdentifier));
    // A header that could not be had, or one of another class, comes back null from the cast and
    // is returned as null; a section out of range gets its header without a title.
    if (!header || section < 0 || static_cast<size_t>(section) >= m_initialArray.size())
        return header;
    header->contentView()->setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    header->setLeague(m_initialArray[static_cast<size_t>(section)]);
    return header;
}

void PageDataTableViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    // Done before the checks, so a row whose tap leads nowhere does not stay highlighted.
    table.deselectRowAtIndexPath(indexPath, false);
    auto* navigation = navigationController();
    if (!navigation || indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= m_tableViewDataSource.size())
        return;
    const auto& section = m_tableViewDataSource[static_cast<size_t>(indexPath.section)];
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= section.size())
        return;
    const auto& item = section[static_cast<size_t>(indexPath.row)];
    std::shared_ptr<kit::ViewController> next;
    // A country's leagues open in a second browser of this same class. Its country is set before
    // it is pushed, so its first load already asks for that country.
    if (mode() == Mode::Continent) {
        auto browser = std::make_shared<PageDataTableViewController>();
        browser->setCountry(item->id());
        next = browser;
    } else {
        auto races = std::make_shared<RacesViewController>();
        // The item's id is a team id or a league id depending on the mode, so it has to go to the
        // matching setter.
        if (mode() == Mode::TeamSearch)
            races->setTeamId(item->id());
        else
            races->setLeagueId(item->id());
        next = races;
    }
    next->setTitle(DisplayText::name(item->name()));
    navigation->pushViewController(next, true);
}
