#include "community/HotNewsViewController.h"

#include "community/NewsCell.h"
#include "community/NewsCellView.h"
#include "community/PresentPictureViewController.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResNews.h"
#include "service/models/ResNewsList.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqDeleteNews.h"
#include "service/requests/ReqFollowUser.h"
#include "service/requests/ReqHotNews.h"
#include "service/requests/ReqMyFollowerNews.h"
#include "service/requests/ReqNewsBlock.h"
#include "service/requests/ReqNewsReport.h"
#include "service/requests/ReqUnFollowUser.h"
#include "service/requests/ReqUserNews.h"
#include "ui/AccountGates.h"
#include "ui/CustomActionSheet.h"
#include "ui/DataEmptyView.h"
#include "ui/RefreshTableView.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/ProfileOpener.h"

#include <algorithm>

namespace {

constexpr const char* EmptyTitleKey = "no_news";
constexpr const char* CancelKey = "cancel";
constexpr const char* DoneKey = "done";
constexpr const char* DeleteKey = "delete";
constexpr const char* FollowKey = "follow";
constexpr const char* UnfollowKey = "unfollow_user";
constexpr const char* ReportKey = "report";
constexpr const char* BlockKey = "block";
constexpr long DoneButtonIndex = 1;

bool isSessionUser(const ResUser* user)
{
    const auto& session = NetworkManager::manager().session();
    return user && session && session->userId() && user->userId() == session->userId();
}

}

HotNewsViewController::HotNewsViewController()
    : BaseTableViewRefreshController(kit::TableViewStyle::Plain)
{
}

void HotNewsViewController::viewDidLoad()
{
    BaseTableViewRefreshController::viewDidLoad();
    setIsGrayBackground(true);
    dataEmptyView()->setTitle(kit::localizedString(EmptyTitleKey));
    m_pageNumber = 1;
    setIsMoveRefreshViewToBelow(false);
    tableView().registerClass<NewsCell>(CellIdentifier);
    observeNotification(NotificationRefreshNewsAdd, [this](const kit::Notification&) { beginRefresh(); });
    setupEmptyView();
}

void HotNewsViewController::setupEmptyView()
{
    std::weak_ptr<HotNewsViewController> weakSelf = sharedAs<HotNewsViewController>();
    kit::RunLoop::main().afterDelay(FirstLoadDelay, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->beginRefresh();
    });
}

void HotNewsViewController::viewWillAppear(bool animated)
{
    // Ends the observations made while hidden: the feed's own changes do not reload it.
    BaseTableViewRefreshController::viewWillAppear(animated);
}

void HotNewsViewController::viewWillDisappear(bool animated)
{
    BaseTableViewRefreshController::viewWillDisappear(animated);
    observeWhileHidden(NotificationRefreshFollowStatusChanged, [this](const kit::Notification&) { beginRefresh(); });
    observeWhileHidden(NotificationRefreshNewsDeleted, [this](const kit::Notification&) { beginRefresh(); });
}

template<typename Request>
std::shared_ptr<kit::HttpOperation> HotNewsViewController::issue(const std::shared_ptr<Request>& request, uint64_t page, LoadCompletion completion)
{
    request->setPageNumber(page);
    // A list load holds the feed until its request ends.
    auto self = sharedAs<HotNewsViewController>();
    return request->request(
        [self, page, completion](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<ResNewsList>& data) {
            if (data)
                self->didLoadPage(page, *data);
            completion(operation, RequestOutcome::succeeded());
        },
        [self, page, completion](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
            // The base shows a failed load more's error itself.
            if (page == 1)
                self->sharedHudWithError(outcome, [] {});
            completion(operation, outcome);
        });
}

// The loads of the three feeds.
template std::shared_ptr<kit::HttpOperation> HotNewsViewController::issue<ReqHotNews>(const std::shared_ptr<ReqHotNews>&, uint64_t, LoadCompletion);
template std::shared_ptr<kit::HttpOperation> HotNewsViewController::issue<ReqMyFollowerNews>(const std::shared_ptr<ReqMyFollowerNews>&, uint64_t, LoadCompletion);
template std::shared_ptr<kit::HttpOperation> HotNewsViewController::issue<ReqUserNews>(const std::shared_ptr<ReqUserNews>&, uint64_t, LoadCompletion);

std::shared_ptr<kit::HttpOperation> HotNewsViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    return issue(std::make_shared<ReqHotNews>(), page, std::move(completion));
}

void HotNewsViewController::didLoadPage(uint64_t page, const ResNewsList& data)
{
    const auto& posts = data.news();
    const size_t count = posts ? posts->size() : 0;
    if (page == 1) {
        // An empty first page keeps an (empty) list, so the pages after it still have one to join.
        m_news.clear();
        m_pageNumber = 2;
        m_hasMoreData = count < data.totalCount();
    } else if (count > 0) {
        ++m_pageNumber;
        m_hasMoreData = true;
    } else {
        m_hasMoreData = false;
    }
    if (posts) {
        for (const auto& post : *posts) {
            if (post)
                m_news.push_back(post);
        }
    }
    tableView().reloadData();
    if (page != 1 && hasData())
        dataEmptyView()->setHidden(true);
}

void HotNewsViewController::clearNews()
{
    m_news.clear();
    m_hasMoreData = false;
    if (isViewLoaded())
        tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> HotNewsViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(1, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> HotNewsViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(m_pageNumber, std::move(completion));
}

bool HotNewsViewController::canLoading()
{
    return BaseTableViewRefreshController::canLoading() && m_hasMoreData;
}

bool HotNewsViewController::hasData()
{
    return !m_news.empty();
}

long HotNewsViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_news.empty() ? 0 : 1;
}

long HotNewsViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_news.size());
}

std::shared_ptr<ResNews> HotNewsViewController::newsAt(const kit::IndexPath& indexPath) const
{
    if (indexPath.section != 0 || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_news.size())
        return nullptr;
    return m_news[static_cast<size_t>(indexPath.row)];
}

std::shared_ptr<kit::TableViewCell> HotNewsViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<NewsCell>(CellIdentifier, indexPath);
    auto news = newsAt(indexPath);
    if (!cell || !news)
        return cell;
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
    auto news = cell.newsCellView()->news();
    if (!news || !news->pictures() || index < 0 || static_cast<size_t>(index) >= news->pictures()->size())
        return;
    auto viewer = std::make_shared<PresentPictureViewController>();
    viewer->setCurrentPageIndex(index);
    viewer->setPictures(*news->pictures());
    viewer->presentView();
}

void HotNewsViewController::didUserInfoClickButtonClick(NewsCell& cell, kit::Control*)
{
    auto news = cell.newsCellView()->news();
    auto* navigation = navigationController();
    if (!news || !news->user() || !navigation)
        return;
    // A feed shown from a profile does not open a profile again.
    const auto& stack = navigation->viewControllers();
    if (stack.size() >= 2) {
        auto* below = stack[stack.size() - 2].get();
        if (dynamic_cast<UserProfileScreen*>(below) || dynamic_cast<MyProfileScreen*>(below))
            return;
    }
    if (isSessionUser(news->user().get())) {
        if (auto* opener = ScreenOpener<ProfileOpener>::current())
            opener->openMyProfile(*navigation);
        return;
    }
    if (auto* opener = ScreenOpener<CommunityOpener>::current())
        opener->openUserProfile(*navigation, news->user()->userId().value_or(""));
}

void HotNewsViewController::didActionButtonClick(NewsCell& cell, kit::Control*)
{
    auto news = cell.newsCellView()->news();
    if (!news)
        return;
    const auto* author = news->user().get();
    if (isSessionUser(author))
        m_sheetRows = { DeleteKey };
    else if (author && author->isFollowed())
        m_sheetRows = { UnfollowKey, ReportKey, BlockKey };
    else
        m_sheetRows = { FollowKey, ReportKey, BlockKey };
    std::vector<std::string> titles;
    for (const auto& key : m_sheetRows)
        titles.push_back(kit::localizedString(key));
    auto sheet = std::make_shared<CustomActionSheet>(std::nullopt, std::dynamic_pointer_cast<kit::ActionSheetDelegate>(sharedAs<HotNewsViewController>()),
        kit::localizedString(CancelKey), std::nullopt, std::move(titles));
    auto* navigation = navigationController();
    sheet->showInView(navigation ? navigation->view().get() : view().get());
    m_selectedNews = news;
    m_actionSheet = sheet;
}

void HotNewsViewController::clickedButtonAtIndex(kit::ActionSheet& sheet, long buttonIndex)
{
    if (&sheet != m_actionSheet.lock().get())
        return;
    auto news = m_selectedNews;
    if (!news || buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= m_sheetRows.size())
        return;
    const std::string row = m_sheetRows[static_cast<size_t>(buttonIndex)];
    auto* navigation = navigationController();
    if (row == DeleteKey || row == FollowKey || row == UnfollowKey) {
        if (!AccountGates::loginGate())
            return;
        if (!navigation || !AccountGates::guestGate(*navigation))
            return;
        if (row == DeleteKey)
            showConfirmation(Confirm::Delete, news);
        else if (row == UnfollowKey)
            showConfirmation(Confirm::Unfollow, news);
        else
            doFavAction(news);
    } else if (row == ReportKey) {
        reportNews(news);
    } else if (row == BlockKey) {
        if (!AccountGates::loginGate())
            return;
        showConfirmation(Confirm::Block, news);
    }
}

void HotNewsViewController::showConfirmation(Confirm kind, const std::shared_ptr<ResNews>& news)
{
    std::string title;
    std::string message;
    switch (kind) {
    case Confirm::Delete:
        title = kit::localizedString("delete_news");
        message = kit::localizedString("confirm_delete_news");
        break;
    case Confirm::Unfollow:
        title = kit::localizedString(UnfollowKey);
        message = kit::format(kit::localizedString("confirm_unfollow"), { news->user() ? news->user()->userName().value_or("") : std::string() });
        break;
    case Confirm::Block:
        title = kit::localizedString(BlockKey);
        message = kit::localizedString("block_confirm_tips");
        break;
    }
    m_confirm = kind;
    m_selectedNews = news;
    m_confirmAlert = std::make_shared<kit::AlertView>(title, message, std::dynamic_pointer_cast<kit::AlertViewDelegate>(sharedAs<HotNewsViewController>()),
        kit::localizedString(CancelKey), std::vector<std::string> { kit::localizedString(DoneKey) });
    m_confirmAlert->show();
}

void HotNewsViewController::clickedButtonAtIndex(kit::AlertView& alert, long buttonIndex)
{
    if (&alert != m_confirmAlert.get() || buttonIndex != DoneButtonIndex || !m_selectedNews)
        return;
    auto news = m_selectedNews;
    switch (m_confirm) {
    case Confirm::Delete:
        deleteNews(news);
        break;
    case Confirm::Unfollow:
        doFavAction(news);
        break;
    case Confirm::Block:
        blockNews(news);
        break;
    }
}

void HotNewsViewController::deleteNews(const std::shared_ptr<ResNews>& news)
{
    auto request = std::make_shared<ReqDeleteNews>();
    request->setNewsId(news->id());
    // The delete holds the feed until it ends.
    auto self = sharedAs<HotNewsViewController>();
    auto operation = request->request(
        [self, news](const std::shared_ptr<kit::HttpOperation>&) {
            kit::NotificationCenter::defaultCenter().post(NotificationRefreshNewsDeleted);
            self->removeNewsAfterNotice("delete_news_success", news->id());
        },
        [self](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) { self->sharedHudWithError(outcome, [] {}); });
    sharedHudWithOperation(operation);
}

void HotNewsViewController::blockNews(const std::shared_ptr<ResNews>& news)
{
    auto request = std::make_shared<ReqNewsBlock>();
    request->setNewsId(news->id());
    // The block holds the feed until it ends.
    auto self = sharedAs<HotNewsViewController>();
    auto operation = request->request(
        [self, news](const std::shared_ptr<kit::HttpOperation>&) {
            // The other feeds drop the blocked post too, as after a block from the post's detail.
            kit::NotificationCenter::defaultCenter().post(NotificationRefreshNewsDeleted);
            self->removeNewsAfterNotice("block_success", news->id());
        },
        [self](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) { self->sharedHudWithError(outcome, [] {}); });
    sharedHudWithOperation(operation);
}

void HotNewsViewController::reportNews(const std::shared_ptr<ResNews>& news)
{
    auto request = std::make_shared<ReqNewsReport>();
    request->setNewsId(news->id());
    // The report holds the feed until it ends; it shows no spinner.
    auto self = sharedAs<HotNewsViewController>();
    request->request([self](const std::shared_ptr<kit::HttpOperation>&) { self->sharedHudWithErrorText(kit::localizedString("report_success"), [] {}); },
        [self](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) { self->sharedHudWithError(outcome, [] {}); });
}

void HotNewsViewController::removeNewsAfterNotice(const std::string& noticeKey, const std::optional<std::string>& newsId)
{
    std::weak_ptr<HotNewsViewController> weakSelf = sharedAs<HotNewsViewController>();
    sharedHudWithErrorText(kit::localizedString(noticeKey), [weakSelf, newsId] {
        auto self = weakSelf.lock();
        if (!self || !newsId || !self->isViewLoaded())
            return;
        // The list may have been reloaded meanwhile: the post is looked up by its id, wherever it
        // now is, and nothing goes when it is no longer there.
        auto& news = self->m_news;
        auto found = std::find_if(news.begin(), news.end(), [&](const auto& post) { return post->id() == newsId; });
        if (found == news.end())
            return;
        const long row = static_cast<long>(found - news.begin());
        news.erase(found);
        self->tableView().deleteRowsAtIndexPaths({ { 0, row } }, kit::TableViewRowAnimation::Fade);
    });
}

void HotNewsViewController::doFavAction(const std::shared_ptr<ResNews>& news)
{
    auto author = news ? news->user() : nullptr;
    if (!author)
        return;
    const bool follow = !author->isFollowed();
    std::shared_ptr<ReqFollowUser> request = follow ? std::make_shared<ReqFollowUser>() : std::make_shared<ReqUnFollowUser>();
    request->setUserId(author->userId());
    // The follow holds the feed until it ends.
    auto self = sharedAs<HotNewsViewController>();
    request->request(
        [self, author, follow](const std::shared_ptr<kit::HttpOperation>&) {
            postFollowStatusChangedNotification();
            author->setIsFollowed(follow);
            self->sharedHudWithErrorText(kit::localizedString(follow ? "follow_user_success" : "unfollow_user_success"), [] {});
        },
        [self](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) { self->sharedHudWithError(outcome, [] {}); });
}

void HotNewsViewController::postFollowStatusChangedNotification()
{
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshFollowStatusChanged);
}
