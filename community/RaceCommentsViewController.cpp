/*
 * Collects a match's comments page by page into one vector, from which the table callbacks draw
 * and measure rows. First loads and load-more requests both go through loadPage, whose success
 * handler ends in didLoadPage; that method updates the rows, the next page number and the
 * more-data flag together before it reloads the table. Taps in a row come back through the cell's
 * delegate and push an editor or a user's screen, while scrolling is passed on to the host.
 */
#include "community/RaceCommentsViewController.h"

#include "community/CommentNavigation.h"
#include "community/EmptyCommentCell.h"
#include "community/PostRaceCommentViewController.h"
#include "community/RaceCommentTableViewCell.h"
#include "kit/ui/NavigationController.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResRaceCommentsList.h"
#include "service/models/ResRaceDetailData.h"
#include "service/requests/ReqRaceComments.h"
#include "ui/AccountGates.h"
#include "ui/CircleProgressView.h"
#include "ui/ColorAdditional.h"
#include "ui/LoadMoreView.h"
#include "ui/LoadingView.h"

RaceCommentsViewController::RaceCommentsViewController(kit::TableViewStyle style)
    : BaseTableViewRefreshController(style)
{
    setShowsFirstPageFailureNotice(true);
}

RaceCommentsViewController::~RaceCommentsViewController() = default;

void RaceCommentsViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    auto& empty = *dataEmptyView();
    EmptyCommentCell::showNoComments(empty);
    empty.setBackgroundColor(ColorAdditional::backgroundGrayColor());

    setIsMoveRefreshViewToBelow(false);
    auto& table = tableView();
    table.setBackgroundView(nullptr);
    table.setBackgroundColor(kit::Color::whiteColor());
    loadingView()->circleProgressView().setColor(ColorAdditional::textGrayColor());
    table.loadingView().indicator().setColor(ColorAdditional::textGrayColor());
    table.registerClass<RaceCommentTableViewCell>(CellIdentifier);

    // Calls beginRefresh rather than the virtual doRefresh, so a subclass that delays its first
    // load in doRefresh does not delay this reload as well.
    observeNotification(NotificationRefreshRaceCommentsList, [this](const kit::Notification&) { beginRefresh(); });
    // Comes last, once the cell class is registered and the observer is in place, because an
    // override decides here when the first load starts.
    doRefresh();
}

void RaceCommentsViewController::doRefresh()
{
    beginRefresh();
}

std::shared_ptr<kit::HttpOperation> RaceCommentsViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = std::make_shared<ReqRaceComments>();
    request->setPageNumber(page);
    // Without a match the id stays unset and the request is still sent.
    request->setRaceId(m_raceDetailData ? m_raceDetailData->id() : std::nullopt);
    // The page asked for travels with the handlers, so didLoadPage can tell a first page from a
    // later one without relying on m_pageNumber.
    auto load = listLoadHandlers<RaceCommentsViewController, ResRaceCommentsList>(page, std::move(completion), &RaceCommentsViewController::didLoadPage);
    return request->request(std::move(load.success), std::move(load.failure));
}

void RaceCommentsViewController::didLoadPage(uint64_t page, const ResRaceCommentsList& data)
{
    const auto& comments = data.comments();
    // A missing list counts as an empty page. Null entries are counted here but skipped when rows
    // are added, so paging follows what the server sent, not the number of rows kept.
    const size_t count = comments ? comments->size() : 0;
    if (page == 1) {
        // A first page is the list, also when it is empty while the total says there are more:
        // later pages are added to it.
        m_tableDataSource.clear();
        m_pageNumber = 2;
        // With 20 comments received, a total of 45 leaves more to load and a total of 20 does not.
        m_hasMoreData = count < data.totalCount();
    } else if (count > 0) {
        // Later pages do not consult the total: one that brings comments is taken to have a
        // successor, and the first empty one ends the list. With 45 comments in pages of 20, pages
        // 2 and 3 bring 20 and 5, and page 4 comes back empty and clears the flag.
        ++m_pageNumber;
        m_hasMoreData = true;
    } else {
        m_hasMoreData = false;
    }
    if (comments) {
        for (const auto& comment : *comments) {
            if (comment)
                m_tableDataSource.push_back(comment);
        }
    }
    tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> RaceCommentsViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(1, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> RaceCommentsViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    // In this class only didLoadPage moves m_pageNumber on, so a page that failed to load is the
    // one asked for next time.
    return loadPage(m_pageNumber, std::move(completion));
}

bool RaceCommentsViewController::canLoading()
{
    // The flag starts as false, so load-more cannot run before a first page has set it.
    return BaseTableViewRefreshController::canLoading() && m_hasMoreData;
}

bool RaceCommentsViewController::canRefresh()
{
    return false;
}

long RaceCommentsViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_tableDataSource.empty() ? 0 : 1;
}

long RaceCommentsViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_tableDataSource.size());
}

double RaceCommentsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // A negative row turns into a huge size_t, so the single range test rejects it along with rows
    // past the end.
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= m_tableDataSource.size())
        return 0;
    // A temporary cell that never enters the table runs the same fill and layout code as the
    // visible row, so the two heights agree. It needs no frame, because the row computes its
    // layout from the main screen's width.
    RaceCommentTableViewCell measure;
    measure.setComment(m_tableDataSource[row]);
    return measure.getCellHeight();
}

std::shared_ptr<kit::TableViewCell> RaceCommentsViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<RaceCommentTableViewCell>(CellIdentifier, indexPath);
    const auto row = static_cast<size_t>(indexPath.row);
    if (!cell || row >= m_tableDataSource.size())
        return cell;
    cell->setComment(m_tableDataSource[row]);
    // The cell holds its delegate weakly, so the rows do not keep this controller alive.
    cell->setDelegate(std::static_pointer_cast<RaceCommentTableViewCellDelegate>(sharedAs<RaceCommentsViewController>()));
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // setComment only fills the subviews; a reused cell still has the frames of its previous
    // comment until it is laid out again.
    cell->setNeedsLayout();
    return cell;
}

void RaceCommentsViewController::scrollViewWillBeginDragging(kit::ScrollView& scrollView)
{
    m_raceDetailViewController.scrollViewWillBeginDragging(scrollView);
}

void RaceCommentsViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    // This override replaces the base class's handler, so without the explicit call the base would
    // no longer see the scrolling.
    BaseTableViewRefreshController::scrollViewDidScroll(scrollView);
    m_raceDetailViewController.scrollViewDidScroll(scrollView);
}

void RaceCommentsViewController::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate)
{
    m_raceDetailViewController.scrollViewDidEndDragging(scrollView, decelerate);
}

void RaceCommentsViewController::raceCommentTableViewCellReplyButtonClicked(RaceCommentTableViewCell& cell)
{
    auto* navigation = navigationController();
    // The row has already applied the login gate before calling this; the gate here also covers
    // the bound mobile.
    if (!navigation || !AccountGates::boundMobileGate(*navigation))
        return;
    auto editor = std::make_shared<PostRaceCommentViewController>();
    editor->setRace(m_raceDetailData);
    // This is what makes the editor write a reply; the comment bar opens the same editor without
    // it.
    editor->setReplyToComment(cell.comment());
    navigation->pushViewController(editor, true);
}

void RaceCommentsViewController::raceCommentTableViewCellUserInfoClickButtonButtonClicked(RaceCommentTableViewCell& cell)
{
    auto* navigation = navigationController();
    if (navigation && cell.comment())
        CommentNavigation::openUser(*navigation, cell.comment()->user());
}
