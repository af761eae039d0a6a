/*
 * Runs a paged feed of posts on top of the base class's refresh and load-more hooks. Both hooks
 * call the virtual loadPage, which picks the request; issue sends it, and its success handler ends
 * in didLoadPage, which updates m_pages and reloads the table. The table callbacks read their rows
 * from that same m_pages, so each change to it must be followed by a matching table update. Taps
 * start from the post held by the cell or found by newsAt, and a finished deletion comes back
 * through removeNews.
 */
#include "community/HotNewsViewController.h"

#include "community/CommentNavigation.h"
#include "community/NewsActions.h"
#include "community/NewsCell.h"
#include "community/NewsCellView.h"
#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResNews.h"
#include "service/models/ResNewsList.h"
#include "service/models/ResUser.h"
#include "service/requests/ReqHotNews.h"
#include "service/requests/ReqMyFollowerNews.h"
#include "service/requests/ReqUserNews.h"
#include "ui/DataEmptyView.h"
#include "ui/RefreshTableView.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"

#include <algorithm>

namespace {

constexpr const char* HotNewsEmptyTitleKey = "no_news";
// Counted from the top of the stack: 1 is the screen showing this feed, 2 the one directly below
// it.
constexpr size_t AuthorProfileDepth = 2;

}

HotNewsViewController::HotNewsViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
    setShowsFirstPageFailureNotice(true);
}

HotNewsViewController::~HotNewsViewController() = default;

void HotNewsViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setIsGrayBackground(true);
    dataEmptyView()->setTitle(kit::localizedString(HotNewsEmptyTitleKey));
    setIsMoveRefreshViewToBelow(false);
    // Must come before the first reload, since cellForRowAtIndexPath dequeues by this identifier.
    tableView().registerClass<NewsCell>(CellIdentifier);
    // The callback receives the screen as an argument instead of capturing this. The cast relies
    // on NewsActions handing back the screen it was given here, which is this object.
    m_newsActions = std::make_shared<NewsActions>(sharedAs<BaseHudViewController>(), [](BaseHudViewController& screen, const std::shared_ptr<ResNews>& news) {
        static_cast<HotNewsViewController&>(screen).removeNews(news->id());
    });
    observeNotification(NotificationRefreshNewsAdd, [this](const kit::Notification&) { beginRefresh(); });
    // Comes last because it starts the first load: by then the cell class, the post actions and
    // the observer are in place. It is virtual, so a derived feed's version runs at this point
    // too.
    setupEmptyView();
}

void HotNewsViewController::setupEmptyView()
{
    beginFirstRefreshAfterDelay();
}

void HotNewsViewController::viewWillAppear(bool animated)
{
    // Ends the observations made while hidden: the feed's own changes do not reload it.
    BaseTableViewRefreshController::viewWillAppear(animated);
}

void HotNewsViewController::viewWillDisappear(bool animated)
{
    BaseTableViewRefreshController::viewWillDisappear(animated);
    // Registered again at each disappearance, because viewWillAppear ends these observations.
    // Observing from viewDidLoad on instead would reload the feed for follow changes and deletions
    // made in the feed itself.
    observeWhileHidden(NotificationRefreshFollowStatusChanged, [this](const kit::Notification&) { beginRefresh(); });
    observeWhileHidden(NotificationRefreshNewsDeleted, [this](const kit::Notification&) { beginRefresh(); });
}

// Works with a request type that has setPageNumber and a request method taking a success and a
// failure handler. The page number goes both into the request and into the handlers, so
// didLoadPage knows which page arrived without asking the request.
template<typename Request>
std::shared_ptr<kit::HttpOperation> HotNewsViewController::issue(const std::shared_ptr<Request>& request, uint64_t page, LoadCompletion completion)
{
    request->setPageNumber(page);
    auto load = listLoadHandlers<HotNewsViewController, ResNewsList>(page, std::move(completion), &HotNewsViewController::didLoadPage);
    return request->request(std::move(load.success), std::move(load.failure));
}

// The loads of the three feeds.
template std::shared_ptr<kit::HttpOperation> HotNewsViewController::issue<ReqHotNews>(const std::shared_ptr<ReqHotNews>&, uint64_t, LoadCompletion);
// The template's body is visible only in this source file, so each request type used by a feed
// needs such a line; a new feed without one would fail to link.
template std::shared_ptr<kit::HttpOperation> HotNewsViewController::issue<ReqMyFollowerNews>(const std::shared_ptr<ReqMyFollowerNews>&, uint64_t, LoadCompletion);
template std::shared_ptr<kit::HttpOperation> HotNewsViewController::issue<ReqUserNews>(const std::shared_ptr<ReqUserNews>&, uint64_t, LoadCompletion);

std::shared_ptr<kit::HttpOperation> HotNewsViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    return issue(std::make_shared<ReqHotNews>(), page, std::move(completion));
}

void HotNewsViewController::didLoadPage(uint64_t page, const ResNewsList& data)
{
    // The followed users' feed holds the posts of followed users: their authors are followed as
    // they arrive. Later follow changes made there stay on the records, so a redrawn row shows the
    // state as it is.
    if (m_isMyFollowNewVC && data.news()) {
        for (const auto& post : *data.news()) {
            // Posts without an author, and empty entries, are skipped here but still go into the
            // list below.
            if (post && post->user())
                post->user()->setIsFollowed(true);
        }
    }
    // An empty first page keeps an (empty) list, so the pages after it still have one to join.
    m_pages.addPage(page, data.news(), data.totalCount());
    // Follows the update of m_pages, since the reload asks it for the new row count.
    tableView().reloadData();
}

void HotNewsViewController::clearNews()
{
    m_pages.clear();
    // Before the view has loaded there is no table to update, so the list can be emptied at that
    // stage too.
    if (isViewLoaded())
        tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> HotNewsViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    // Page 1 is what makes the result replace the list; the old posts stay visible until it
    // arrives.
    return loadPage(1, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> HotNewsViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    // The number comes from m_pages, which is updated on success. A failed load therefore does not
    // advance it, and the next try asks for the same page again.
    return loadPage(m_pages.nextPage(), std::move(completion));
}

bool HotNewsViewController::canLoading()
{
    // The base class's own conditions still count; this adds that m_pages must expect more posts,
    // so loading stops at the end of the feed.
    return BaseTableViewRefreshController::canLoading() && m_pages.hasMore();
}

bool HotNewsViewController::hasData()
{
    return !m_pages.rows().empty();
}

long HotNewsViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_pages.rows().empty() ? 0 : 1;
}

long HotNewsViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_pages.rows().size());
}

std::shared_ptr<ResNews> HotNewsViewController::newsAt(const kit::IndexPath& indexPath) const
{
    // With 3 posts, rows 0 to 2 of section 0 pass. Everything else gives null, which the callers
    // that open or fill something test for, so an index path left over from a longer list does no
    // harm.
    if (indexPath.section != 0 || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_pages.rows().size())
        return nullptr;
    return m_pages.rows()[static_cast<size_t>(indexPath.row)];
}

std::shared_ptr<kit::TableViewCell> HotNewsViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<NewsCell>(CellIdentifier, indexPath);
    auto news = newsAt(indexPath);
    if (!cell || !news)
        return cell;
    // Cells are reused, so the delegate, the post and the first-row mark are set on each pass;
    // skipping one would leave the value of the row the cell showed before.
    cell->setDelegate(std::dynamic_pointer_cast<NewsCellDelegate>(sharedAs<HotNewsViewController>()));
    cell->newsCellView()->setNews(news);
    cell->setIsFirstRow(indexPath.row == 0);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setNeedsLayout();
    return cell;
}

double HotNewsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Measured on a new row each time: nothing is cached.
    NewsCell measure;
    measure.newsCellView()->setNews(newsAt(indexPath));
    return measure.getCellHeight();
}

void HotNewsViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    // Done before the checks, so the highlight goes away even when nothing can be opened.
    table.deselectRowAtIndexPath(indexPath, false);
    auto news = newsAt(indexPath);
    auto* navigation = navigationController();
    if (!news || !navigation)
        return;
    if (auto* opener = ScreenOpener<CommunityOpener>::current())
        opener->openNewsDetail(*navigation, news);
}

void HotNewsViewController::didImagesClick(NewsCell& cell, long index)
{
    // The post is taken from the cell itself, not from a row number, so it is the one on screen
    // even if rows have moved. The two handlers below do the same.
    if (auto news = cell.newsCellView()->news())
        CommentNavigation::showPictures(*news, index);
}

void HotNewsViewController::didUserInfoClickButtonClick(NewsCell& cell, kit::Control*)
{
    auto news = cell.newsCellView()->news();
    auto* navigation = navigationController();
    // A feed shown from a profile (the screen below it) does not open a profile again.
    if (news && navigation)
        CommentNavigation::openAuthor(*navigation, news->user(), AuthorProfileDepth);
}

void HotNewsViewController::didActionButtonClick(NewsCell& cell, kit::Control*)
{
    // The actions exist only once viewDidLoad has run.
    if (m_newsActions)
        m_newsActions->showActionSheet(cell.newsCellView()->news());
}

void HotNewsViewController::removeNews(const std::optional<std::string>& newsId)
{
    // A missing id must not reach the search: compared as optionals, it would match the first post
    // that has no id either.
    if (!newsId || !isViewLoaded())
        return;
    // The list may have been reloaded meanwhile: the post is looked up by its id, wherever it now
    // is, and nothing goes when it is no longer there.
    const auto& news = m_pages.rows();
    auto found = std::find_if(news.begin(), news.end(), [&](const auto& post) { return post->id() == newsId; });
    if (found == news.end())
        return;
    // Worked out before the erase, which invalidates the iterator. For posts with ids 7, 8 and 9,
    // removing 8 gives row 1.
    const long row = static_cast<long>(found - news.begin());
    // The list shrinks before the table is told, because the table's row count is read from it.
    m_pages.erase(static_cast<size_t>(row));
    tableView().deleteRowsAtIndexPaths({ { 0, row } }, kit::TableViewRowAnimation::Fade);
}
