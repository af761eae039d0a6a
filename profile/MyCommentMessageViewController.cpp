/*
 * Loads notification messages page by page into one vector and serves table rows from it. Refresh
 * and load-more both go through loadPage, whose answer reaches didLoadPage; that updates the
 * vector, the next page number and the more-data flag, then reloads the table. Cells report taps
 * back to this object as their delegate, and messageOf turns the tapped cell into its message,
 * whose type decides what opens. A first page that has loaded also arms the clearing of the unread
 * count when the list disappears.
 */
#include "profile/MyCommentMessageViewController.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "profile/CommentMessageCell.h"
#include "service/DateHelpers.h"
#include "service/NetworkManager.h"
#include "service/models/ResLeague.h"
#include "service/models/ResNotificationMessageList.h"
#include "service/models/ResRace.h"
#include "service/models/ResTeam.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqMyCommendMessageList.h"
#include "ui/AccountGates.h"
#include "ui/CircleProgressView.h"
#include "ui/ColorAdditional.h"
#include "ui/DataEmptyView.h"
#include "ui/DisplayText.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshView.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/DetailOpener.h"

namespace {

constexpr const char* EmptyTitleKey = "no_comments";
constexpr const char* EmptyTitleColor = "B1B4B7";
constexpr const char* EmptyRefreshImage = "empty_refresh_gray_normal";
constexpr const char* DeletedNewsKey = "news_deleted";

}

MyCommentMessageViewController::MyCommentMessageViewController(kit::TableViewStyle style)
    : RaceCommentsViewController(style)
{
    setShowsFirstPageFailureNotice(true);
}

MyCommentMessageViewController::~MyCommentMessageViewController() = default;

void MyCommentMessageViewController::viewDidLoad()
{
    RaceCommentsViewController::viewDidLoad();
    // The base set-up must have run by now, since the empty view and the table's refresh view are
    // changed here, not created.
    auto& empty = *dataEmptyView();
    empty.imageView().setImage(nullptr);
    empty.setTitle(kit::localizedString(EmptyTitleKey));
    empty.setTitleLabelColor(kit::Color::colorWithHexRGB(EmptyTitleColor));
    empty.setBackgroundColor(ColorAdditional::backgroundGrayColor());
    empty.setYOffset(0);
    const auto refreshImage = kit::Image::imageNamed(EmptyRefreshImage);
    empty.refreshButton().setBackgroundImage(refreshImage, kit::ControlStateNormal);
    empty.refreshButton().setBackgroundImage(refreshImage, kit::ControlStateSelected);
    empty.refreshButton().setHidden(false);
    tableView().refreshView().indicator().setColor(ColorAdditional::textGrayColor());
    tableView().registerClass<CommentMessageCell>(CommentCellIdentifier);
}

void MyCommentMessageViewController::doRefresh()
{
    beginFirstRefreshAfterDelay();
}

void MyCommentMessageViewController::viewDidDisappear(bool animated)
{
    RaceCommentsViewController::viewDidDisappear(animated);
    doResetCount();
}

void MyCommentMessageViewController::doResetCount()
{
    const auto& session = NetworkManager::manager().session();
    // The flag stays false until a first page has arrived, so leaving earlier keeps the unread
    // count. It is not set back, so later disappearances clear the count again. The session is
    // checked because there may be none by then.
    if (m_isNeedResetCount && session)
        session->setUnreadCommentCount(0);
}

std::shared_ptr<ReqMyCommendMessageList> MyCommentMessageViewController::makeRequest() const
{
    return std::make_shared<ReqMyCommendMessageList>();
}

// The page number goes into the request and also into the handlers, so didLoadPage knows which
// page an answer belongs to and whether to replace or append. Going through makeRequest lets a
// derived list change the request and keep the rest.
std::shared_ptr<kit::HttpOperation> MyCommentMessageViewController::loadPage(uint64_t page, LoadCompletion completion)
{
    auto request = makeRequest();
    request->setPageNumber(page);
    auto load = listLoadHandlers<MyCommentMessageViewController, ResNotificationMessageList>(page, std::move(completion), &MyCommentMessageViewController::didLoadPage);
    return request->request(std::move(load.success), std::move(load.failure));
}

void MyCommentMessageViewController::didLoadPage(uint64_t page, const ResNotificationMessageList& data)
{
    Messages received;
    if (const auto& list = data.notifications()) {
        for (const auto& message : *list) {
            // Null entries are dropped here, so the stored messages are never null and a null from
            // messageAt means the index path was out of range.
            if (message)
                received.push_back(message);
        }
    }
    // A first page replaces the whole list and restarts the paging. If it brings 20 messages of a
    // total of 45, the next load asks for FirstPage + 1 and more data is expected, since 20 < 45.
    if (page == FirstPage) {
        setPageNumber(FirstPage + 1);
        m_isNeedResetCount = true;
        m_messages = std::move(received);
        // The size is read from m_messages because the received vector has just been moved from.
        setHasMoreData(m_messages.size() < data.totalCount());
    } else {
        // Later pages do not look at the total: loading goes on until a page brings nothing. With
        // 45 messages in pages of 20, the second page adds 20, the third 5, and the empty fourth
        // ends the paging without advancing the page number.
        const bool brought = !received.empty();
        m_messages.insert(m_messages.end(), received.begin(), received.end());
        if (brought)
            setPageNumber(pageNumber() + 1);
        setHasMoreData(brought);
    }
    // Comes last, because the table asks for its row counts and cells from the vector changed
    // above.
    tableView().reloadData();
}

std::shared_ptr<kit::HttpOperation> MyCommentMessageViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadPage(FirstPage, std::move(completion));
}

std::shared_ptr<kit::HttpOperation> MyCommentMessageViewController::dataSourceLoadMoreWithCompletion(LoadCompletion completion)
{
    return loadPage(pageNumber(), std::move(completion));
}

// Calls BaseTableViewRefreshController by name, so an override of this in
// RaceCommentsViewController has no say in whether this list may refresh.
bool MyCommentMessageViewController::canRefresh()
{
    return BaseTableViewRefreshController::canRefresh();
}

std::shared_ptr<ResNotificationMessage> MyCommentMessageViewController::messageAt(const kit::IndexPath& indexPath) const
{
    // The callers rely on null for an index path that has no message. With three messages, rows 0
    // to 2 of section 0 give one; row 3, row -1 or any row of section 1 gives null.
    if (indexPath.section != 0 || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_messages.size())
        return nullptr;
    return m_messages[static_cast<size_t>(indexPath.row)];
}

long MyCommentMessageViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_messages.empty() ? 0 : 1;
}

long MyCommentMessageViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(m_messages.size());
}

double MyCommentMessageViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    auto message = messageAt(indexPath);
    if (!message)
        return 0;
    // A temporary cell is filled the same way as the visible one and then asked for its height, so
    // changes to the cell's content or layout carry over to the row height. It needs the message
    // first, and one is built on each call.
    CommentMessageCell measure;
    measure.setMessage(*message);
    return measure.getCellHeight();
}

std::shared_ptr<kit::TableViewCell> MyCommentMessageViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<CommentMessageCell>(CommentCellIdentifier, indexPath);
    auto message = messageAt(indexPath);
    // Without a message the cell goes back as dequeued, because the table still expects a cell for
    // the row.
    if (!cell || !message)
        return cell;
    cell->setMessage(*message);
    // Set on each dequeue, since the cell may be a new one. Through it the reply button and the
    // origin box reach the two click methods below.
    cell->setDelegate(std::static_pointer_cast<RaceCommentTableViewCellDelegate>(sharedAs<MyCommentMessageViewController>()));
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    return cell;
}

// The row is looked up at the time of the tap, not remembered in the cell, so a cell reused for
// another row gives the message it shows now. A cell the table does not know gives null.
std::shared_ptr<ResNotificationMessage> MyCommentMessageViewController::messageOf(RaceCommentTableViewCell& cell)
{
    const auto indexPath = tableView().indexPathForCell(&cell);
    return indexPath ? messageAt(*indexPath) : nullptr;
}

void MyCommentMessageViewController::raceCommentTableViewCellReplyButtonClicked(RaceCommentTableViewCell& cell)
{
    auto* navigation = navigationController();
    auto message = messageOf(cell);
    if (!navigation || !message)
        return;
    // Only match and post comments can be answered; a message of another type ends here without a
    // notice.
    const bool onRace = message->type() == ResNotificationMessage::RaceComment;
    if (!onRace && message->type() != ResNotificationMessage::NewsComment)
        return;
    // Checked before the account gate, so the user is not sent through it for a post that can no
    // longer be answered.
    if (!onRace && message->news() && message->news()->isDeleted()) {
        sharedHudWithErrorText(kit::localizedString(DeletedNewsKey), nullptr);
        return;
    }
    // The same gates as a reply from the match's own comments; the editor applies them again when
    // it sends.
    if (!AccountGates::boundMobileGate(*navigation))
        return;
    auto* opener = ScreenOpener<CommunityOpener>::current();
    if (!opener)
        return;
    if (onRace)
        opener->openPostRaceComment(*navigation, message->race(), message->comment());
    else
        opener->openPostNewsComment(*navigation, message->news(), message->comment());
}

void MyCommentMessageViewController::commentTableViewCellOwnerInfoClicked(RaceCommentTableViewCell& cell)
{
    auto* navigation = navigationController();
    auto message = messageOf(cell);
    if (!navigation || !message)
        return;
    if (message->type() == ResNotificationMessage::RaceComment) {
        // The match opens by its id, so without one the tap does nothing. A missing league, or one
        // without a name, is no obstacle: an empty name is passed instead.
        const auto& race = message->race();
        if (!race || !race->id())
            return;
        const auto& league = race->league();
        if (auto* opener = ScreenOpener<DetailOpener>::current())
            opener->openRaceDetailOnComments(*navigation, league ? league->name().value_or("") : std::string(), *race->id());
    } else if (message->type() == ResNotificationMessage::NewsComment) {
        if (!message->news())
            return;
        if (message->news()->isDeleted()) {
            sharedHudWithErrorText(kit::localizedString(DeletedNewsKey), nullptr);
            return;
        }
        if (auto* opener = ScreenOpener<CommunityOpener>::current())
            opener->openNewsDetail(*navigation, message->news());
    }
}
