/*
 * Loads a post's comments page by page and serves them to the table. Refresh and load-more both go
 * through loadPage; a success reaches didLoadPage, which makes the post view, moves the page
 * counter and hands the complete list to setTableDataSource, which reloads the table. The table
 * methods tell three states of m_tableDataSource apart: none before the first success, empty, and
 * filled. The post has to be set before that first success, because the view on top takes it only
 * once.
 */
#include "community/NewsCommentsViewController.h"

#include "community/CommentNavigation.h"
#include "community/EmptyCommentCell.h"
#include "community/NewsActions.h"
#include "community/NewsBaseView.h"
#include "community/NewsCommentSectionHeaderView.h"
#include "community/NewsImageView.h"
#include "community/PostNewsCommentViewController.h"
#include "community/RaceCommentTableViewCell.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResNews.h"
#include "service/models/ResNewsCommentsList.h"
#include "service/requests/ReqNewsComments.h"
#include "ui/AccountGates.h"
#include "ui/DataEmptyView.h"
#include "ui/LargeClickZoneButton.h"

#include <algorithm>

namespace {

constexpr const char* CommentsCountKey = "news_comments_count";
// The author is not opened when the screen two below the detail (the detail's list is inside it)
// is his profile: the post was reached from it through his posts.
constexpr size_t NewsCommentsAuthorProfileDepth = 3;

}

NewsCommentsViewController::NewsCommentsViewController(kit::TableViewStyle style)
    : BaseTableViewRefreshController(style)
{
    setShowsFirstPageFailureNotice(false);
}

NewsCommentsViewController::~NewsCommentsViewController() = default;

void NewsCommentsViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    observeNotification(NotificationRefreshNewsCommentsList, [this](const kit::Notification&) { beginRefresh(); });
    beginFirstRefreshAfterDelay();

    setIsGrayBackground(true);
    setIsMoveRefreshViewToBelow(false);
    auto& table = tableView();
    table.setBackgroundView(nullptr);
    table.setBackgroundColor(kit::Color::whiteColor());
    table.registerClass<RaceCommentTableViewCell>(CellIdentifier);
    table.registerClass<EmptyCommentCell>(EmptyCellIdentifier);

    // The callback is given the screen instead of capturing this. The static_cast holds because
    // the screen passed as the first argument is this controller.
    m_newsActions = std::make_shared<NewsActions>(sharedAs<BaseHudViewController>(),
        [](BaseHudViewController& screen, const std::shared_ptr<ResNews>&) { static_cast<NewsCommentsViewController&>(screen).closeDetail(); });
}

std::shared_ptr<kit::HttpOperation> NewsCommentsViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqNewsComments>();
    request->setPageNumber(page);
    request->setNewsId(m_news ? m_news->id() : std::nullopt);
    // The page number goes along with the handlers, so didLoadPage learns from its argument which
    // page was answered instead of relying on m_pageNumber.
    auto load = listLoadHandlers<NewsCommentsViewController, ResNewsCommentsList>(page, std::move(completion), &NewsCommentsViewController::didLoadPage);
    return request->request(std::move(load.success), std::move(load.failure));
}

void NewsCommentsViewController::didLoadPage(uint64_t page, const ResNewsCommentsList& data)
{
    const auto& comments = data.comments();
    // Counts the entries as the server sent them, null ones included, although nulls are left out
    // of the rows below. Paging thus follows the server's count and not the number of rows shown.
    // An absent list counts as 0.
    const size_t count = comments ? comments->size() : 0;
    std::vector<std::shared_ptr<ResComment>> rows;
    if (page == 1) {
        // Comes before the reload at the end, since the height of the empty row is worked out from
        // the height of this view.
        makeTableHeaderView();
        // A first page is the list, also when it is empty while the total says there are more:
        // later pages are added to it.
        m_pageNumber = 2;
        // 20 comments of a total of 45 leave more to load; 20 of 20 end the list here.
        m_hasMoreData = count < data.totalCount();
    } else {
        // setTableDataSource replaces the whole list, so a later page starts from a copy of the
        // rows already shown and appends to it.
        if (m_tableDataSource)
            rows = *m_tableDataSource;
        // Later pages ignore the total and go on until one comes back empty. If pages 2 and 3 have
        // comments and page 4 has none, the counter stays at 4 and loading more stops.
        if (count > 0)
            ++m_pageNumber;
        m_hasMoreData = count > 0;
    }
    if (comments) {
        for (const auto& comment : *comments) {
            if (comment)
                rows.push_back(comment);
        }
    }
    setTableDataSource(std::move(rows));
}

void NewsCommentsViewController::makeTableHeaderView()
{
    if (m_tableHeaderView)
        return;
    auto header = std::make_shared<NewsBaseView>();
    // The post is set before the frame, so that getViewHeight() is asked with the content in
    // place.
    header->setNews(m_news);
    header->setFrame({ 0, 0, kit::Screen::mainScreen().bounds().width(), header->getViewHeight() });
    header->newsImageView()->setDelegate(std::static_pointer_cast<NewsImageViewDelegate>(sharedAs<NewsCommentsViewController>()));
    auto self = sharedAs<NewsCommentsViewController>();
    header->actionButton()->addTarget(self, KIT_ACTION(&NewsCommentsViewController::didActionButtonClick), kit::ControlEventTouchUpInside);
    header->userInfoClickButton()->addTarget(self, KIT_ACTION(&NewsCommentsViewController::userInfoClickButtonClick), kit::ControlEventTouchUpInside);
    m_tableHeaderView = header;
    tableView().setTableHeaderView(header);
}

void NewsCommentsViewController::setTableDataSource(std::vector<std::shared_ptr<ResComment>> rows)
{
    m_tableDataSource = std::move(rows);
    tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> NewsCommentsViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(1, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> NewsCommentsViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    // Only didLoadPage moves m_pageNumber, so after a failed load the next attempt asks for the
    // same page again.
    return loadPage(m_pageNumber, std::move(completion));
}

bool NewsCommentsViewController::canLoading()
{
    // m_hasMoreData starts out false, so nothing more can be loaded before a first page has
    // succeeded.
    return BaseTableViewRefreshController::canLoading() && m_hasMoreData;
}

bool NewsCommentsViewController::hasData()
{
    return m_tableDataSource.has_value();
}

long NewsCommentsViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_tableDataSource ? 1 : 0;
}

long NewsCommentsViewController::numberOfRowsInSection(kit::TableView&, long)
{
    if (!m_tableDataSource)
        return 0;
    // An empty list still reports one row, the one EmptyCommentCell takes. heightForRowAtIndexPath
    // and cellForRowAtIndexPath test for the same case, and the three have to stay in step.
    return m_tableDataSource->empty() ? 1 : static_cast<long>(m_tableDataSource->size());
}

double NewsCommentsViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return SectionHeaderHeight;
}

std::shared_ptr<kit::View> NewsCommentsViewController::viewForHeaderInSection(kit::TableView&, long)
{
    auto header = std::make_shared<NewsCommentSectionHeaderView>();
    // The count the post carried when it was opened: one's own new comment does not change it.
    header->titleLabel()->setText(kit::format(kit::localizedString(CommentsCountKey), { m_news ? m_news->commentCount() : 0L }));
    return header;
}

double NewsCommentsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    if (!m_tableDataSource)
        return 0;
    if (m_tableDataSource->empty()) {
        // The empty row fills the screen under the post and the section header.
        const double postHeight = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
        // In a view 667 points high, a post of 300 leaves 667 - 300 - 20 = 347. A post of 600
        // would leave 47, so the row is raised to 190.
        return std::max(EmptyRowHeight, view()->frame().height() - postHeight - SectionHeaderHeight);
    }
    // A negative row turns into a huge number in this cast, so the one comparison below catches
    // both ends.
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= m_tableDataSource->size())
        return 0;
    // A throwaway cell is filled just as cellForRowAtIndexPath fills the shown one, so the height
    // follows the same content. A change to how cells are filled there has to be made here too.
    RaceCommentTableViewCell measure;
    measure.setComment((*m_tableDataSource)[row]);
    return measure.getCellHeight();
}

std::shared_ptr<kit::TableViewCell> NewsCommentsViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    if (m_tableDataSource && m_tableDataSource->empty()) {
        auto cell = table.dequeueReusableCellWithIdentifier<EmptyCommentCell>(EmptyCellIdentifier, indexPath);
        if (!cell)
            return cell;
        auto& empty = *cell->emptyView();
        EmptyCommentCell::showNoComments(empty);
        empty.setBackgroundColor(kit::Color::whiteColor());
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell->setNeedsLayout();
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier<RaceCommentTableViewCell>(CellIdentifier, indexPath);
    const auto row = static_cast<size_t>(indexPath.row);
    // A row outside the list returns the dequeued cell without setting a comment on it.
    if (!cell || !m_tableDataSource || row >= m_tableDataSource->size())
        return cell;
    cell->setComment((*m_tableDataSource)[row]);
    cell->setDelegate(std::static_pointer_cast<RaceCommentTableViewCellDelegate>(sharedAs<NewsCommentsViewController>()));
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // The cell may have been laid out for another comment, so it is marked for a new layout after
    // its content changed.
    cell->setNeedsLayout();
    return cell;
}

void NewsCommentsViewController::newsImageViewDidClick(NewsImageView&, long index)
{
    if (m_news)
        CommentNavigation::showPictures(*m_news, index);
}

void NewsCommentsViewController::userInfoClickButtonClick(kit::Control*)
{
    auto* navigation = navigationController();
    if (m_news && navigation)
        CommentNavigation::openAuthor(*navigation, m_news->user(), NewsCommentsAuthorProfileDepth);
}

void NewsCommentsViewController::didActionButtonClick(kit::Control*)
{
    // m_newsActions is used without a check: the button belongs to the post view, which is made
    // only after a load, and viewDidLoad has created the actions by then.
    m_newsActions->showActionSheet(m_news);
}

void NewsCommentsViewController::raceCommentTableViewCellReplyButtonClicked(RaceCommentTableViewCell& cell)
{
    auto* navigation = navigationController();
    if (!navigation || !AccountGates::boundMobileGate(*navigation))
        return;
    auto editor = std::make_shared<PostNewsCommentViewController>();
    // The editor gets both the post and the comment being answered before it is pushed, so they
    // are in place when it appears.
    editor->setNews(m_news);
    editor->setReplyToComment(cell.comment());
    navigation->pushViewController(editor, true);
}

void NewsCommentsViewController::raceCommentTableViewCellUserInfoClickButtonButtonClicked(RaceCommentTableViewCell& cell)
{
    auto* navigation = navigationController();
    if (navigation && cell.comment())
        CommentNavigation::openUser(*navigation, cell.comment()->user());
}

void NewsCommentsViewController::closeDetail()
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    // The detail is the screen this list sits in; it closes with whatever was pushed over it since.
    const kit::ViewController* detail = parentViewController() ? parentViewController() : this;
    const auto& stack = navigation->viewControllers();
    auto found = std::find_if(stack.begin(), stack.end(), [&](const auto& screen) { return screen.get() == detail; });
    // A detail that is no longer on the stack needs no closing, and one at the bottom has no
    // screen to go back to; found - 1 would then step before the first element.
    if (found == stack.end() || found == stack.begin())
        return;
    // With the stack feed, detail, editor, this is the feed, and popping to it removes the editor
    // and the detail together.
    const kit::ViewController* below = (found - 1)->get();
    navigation->popToViewController(below, true);
}
