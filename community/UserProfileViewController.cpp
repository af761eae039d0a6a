/*
 * Runs one user's profile page, from its first load to the rows that lead on from it. loadView
 * puts in a UserProfileView, viewDidLoad hides its content and starts the delayed refresh, which
 * reaches loadUser through dataSourceRefreshWithCompletion. The answer is kept in m_user, which
 * the summary, the button and the table's counts depend on; until it is set the table has no
 * section and a tap on the button does nothing. m_follows toggles that same record, and
 * showFollowState redraws the button from both.
 */
#include "community/UserProfileViewController.h"

#include "community/ProfilePageLook.h"
#include "community/RateView.h"
#include "community/UserCircleViewController.h"
#include "community/UserNewsContentViewController.h"
#include "community/UserProfileView.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "service/models/ResUser.h"
#include "service/requests/ReqUser.h"
#include "ui/AccountGates.h"
#include "ui/CustomTableViewCell.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/LoadMoreView.h"
#include "ui/RefreshScrollView.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/TipsOpener.h"

#include <array>

namespace {

constexpr const char* UserProfileTitleKey = "his_profile";
constexpr const char* CannotFollowOfficialKey = "cannot_unfollow_guanfang";
constexpr const char* CannotFollowYourselfKey = "cannot_follow_yourself";
constexpr const char* FollowedImage = "user_profile_follow_click";
constexpr double RowHeight = 44;
constexpr double HeaderHeight = 10;
constexpr double FooterHeight = 10;

// Names a row by what it opens, so that selection does not depend on its position.
enum class ProfileRow {
    Circle,
    News,
    Recommend,
};
struct RowEntry {
    ProfileRow row;
    const char* icon;
    const char* titleKey;
};
// The order here is the order on screen, and the row count comes from the array's size. A new row
// needs an entry here, a ProfileRow value and a case in didSelectRowAtIndexPath.
constexpr std::array<RowEntry, 3> Rows { {
    { ProfileRow::Circle, "profile_friends", "his_circle" },
    { ProfileRow::News, "profile_news", "his_news" },
    { ProfileRow::Recommend, "recommend_history_icon", "his_recommend" },
} };

const RowEntry* rowAt(const kit::IndexPath& indexPath)
{
    // The negative test must come before the cast, which would turn -1 into a huge index. Row 2
    // gives the last entry, row 3 gives null.
    if (indexPath.section != 0 || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= Rows.size())
        return nullptr;
    return &Rows[static_cast<size_t>(indexPath.row)];
}

}

UserProfileView& UserProfileViewController::profileView()
{
    // The cast holds because loadView installs a UserProfileView. Code that may run before the
    // view has loaded checks isViewLoaded() first.
    return static_cast<UserProfileView&>(*view());
}

void UserProfileViewController::loadView()
{
    auto page = std::make_shared<UserProfileView>();
    // There are no further pages to load, so the scroll view's loading view stays out of sight.
    page->contentView()->loadingView().setHidden(true);
    setView(page);
}

void UserProfileViewController::viewDidLoad()
{
    BaseRefreshViewController::viewDidLoad();
    setTitle(kit::localizedString(UserProfileTitleKey));
    auto self = sharedAs<UserProfileViewController>();
    auto& page = profileView();
    auto& table = page.infoTableView();
    // The cell class is registered before any reload, since cells are dequeued by this identifier.
    table.registerClass<CustomTableViewCell>(CellIdentifier);
    table.setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    table.setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    ProfilePageLook::useGrayRefreshLook(*this, page);
    // The page shows once the first load has succeeded.
    page.contentView()->setHidden(true);
    setIsMoveRefreshViewToBelow(false);
    beginFirstRefreshAfterDelay();
    // While its request runs the button is disabled and keeps showing the state it asked for.
    page.actionButton()->setImage(kit::Image::imageNamed(FollowedImage), kit::ControlStateSelected | kit::ControlStateDisabled);
    page.actionButton()->addTarget(self, KIT_ACTION(&UserProfileViewController::didActionButtonClick), kit::ControlEventTouchUpInside);
}

void UserProfileViewController::viewWillAppear(bool animated)
{
    BaseRefreshViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void UserProfileViewController::viewDidAppear(bool animated)
{
    BaseRefreshViewController::viewDidAppear(animated);
    if (auto* navigation = navigationController())
        ProfilePageLook::showPageBarColors(*navigation);
}

void UserProfileViewController::viewDidDisappear(bool animated)
{
    BaseRefreshViewController::viewDidDisappear(animated);
    if (auto* navigation = navigationController())
        ProfilePageLook::showUsualBarColors(*navigation);
}

void UserProfileViewController::viewDidLayoutSubviews()
{
    BaseRefreshViewController::viewDidLayoutSubviews();
    profileView().infoTableView().setSeparatorInset({});
}

RefreshViewInterface* UserProfileViewController::refreshDataView()
{
    // Callers get null until the view has loaded, rather than a reference into a page not yet
    // built.
    return isViewLoaded() ? profileView().contentView().get() : nullptr;
}

std::shared_ptr<kit::HttpOperation> UserProfileViewController::dataSourceRefreshWithCompletion(LoadCompletion completion)
{
    return loadUser(std::move(completion));
}

std::shared_ptr<kit::HttpOperation> UserProfileViewController::loadUser(LoadCompletion completion)
{
    auto request = std::make_shared<ReqUser>();
    request->setUserId(m_userId);
    // The load holds the screen weakly, and so does the page's reveal after it: a screen that is
    // left goes at once, and its late answer finds nobody.
    std::weak_ptr<UserProfileViewController> weakSelf = sharedAs<UserProfileViewController>();
    return request->request(
        [weakSelf, completion](const std::shared_ptr<kit::HttpOperation>& operation, const std::shared_ptr<ResUser>& user) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // An answer without a user still completes as a success, but sets nothing; if no user
            // was loaded before, the reveal below then leaves the page hidden.
            if (user) {
                // Stored before setupUserInfo, which reads it, and before the completion, so that
                // hasData() already answers true when the completion runs.
                self->m_user = user;
                self->setupUserInfo();
            }
            completion(operation, RequestOutcome::succeeded());
            // The reveal comes a quarter of a second after the completion. The screen may have
            // gone by then, so it is looked up afresh instead of being kept alive by the timer.
            kit::RunLoop::main().afterDelay(RevealDelay, [weakSelf] {
                auto screen = weakSelf.lock();
                if (!screen || !screen->isViewLoaded() || !screen->m_user)
                    return;
                auto& page = screen->profileView();
                page.contentView()->setHidden(false);
                page.setNeedsLayout();
                page.summaryView().setNeedsLayout();
            });
        },
        [weakSelf, completion](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // The error is shown before the completion gets the same outcome. With the screen gone
            // neither happens, so the completion is not certain to be called.
            self->sharedHudWithError(outcome, [] {});
            completion(operation, outcome);
        });
}

void UserProfileViewController::setupUserInfo()
{
    if (!isViewLoaded() || !m_user)
        return;
    auto& page = profileView();
    page.setUser(*m_user);
    showFollowState();
    // The table had no section while m_user was null; the reload makes it ask again and find the
    // three rows.
    page.infoTableView().reloadData();
}

void UserProfileViewController::showFollowState()
{
    if (!isViewLoaded() || !m_user)
        return;
    // Both states are read anew, so this can be called at any moment. While a follow runs on a
    // record already marked followed, the button is selected and disabled, the combination
    // viewDidLoad gave its own image.
    auto& button = *profileView().actionButton();
    button.setSelected(m_user->isFollowed());
    button.setEnabled(!m_follows.isRunning(*m_user));
}

void UserProfileViewController::didActionButtonClick(kit::Control*)
{
    // The checks run from general to particular: a loaded user, a login, a navigation controller
    // for the guest gate, and only then the accounts that cannot be followed. Whichever fails ends
    // the tap before a request is made.
    if (!m_user || !AccountGates::loginGate())
        return;
    auto* navigation = navigationController();
    if (!navigation || !AccountGates::guestGate(*navigation))
        return;
    if (UserFollowSwitch::isOfficialAccount(*m_user)) {
        sharedHudWithErrorText(kit::localizedString(CannotFollowOfficialKey));
        return;
    }
    // Asked after the login gate, because without a session there is no signed-in user to compare
    // with.
    if (UserFollowSwitch::isSignedInUser(*m_user)) {
        sharedHudWithErrorText(kit::localizedString(CannotFollowYourselfKey));
        return;
    }
    // The request holds the screen weakly; the button waits for it disabled.
    std::weak_ptr<UserProfileViewController> weakSelf = sharedAs<UserProfileViewController>();
    // The first callback ignores the record it is given and redraws from m_user. The second only
    // reports the error; the button's state is left to the first.
    m_follows.toggle(
        m_user,
        [weakSelf](const ResUser&) {
            if (auto self = weakSelf.lock())
                self->showFollowState();
        },
        [weakSelf](const RequestOutcome& outcome) {
            if (auto self = weakSelf.lock())
                self->sharedHudWithError(outcome, [] {});
        });
}

long UserProfileViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return m_user ? 1 : 0;
}

long UserProfileViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return m_user ? static_cast<long>(Rows.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> UserProfileViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier<CustomTableViewCell>(CellIdentifier, indexPath);
    const auto* entry = rowAt(indexPath);
    // An index outside the fixed rows gets the dequeued cell back without new contents.
    if (!cell || !entry)
        return cell;
    // Cells are reused, so arrow, icon, text and style are set again each time.
    cell->arrowImageView().setHidden(false);
    cell->imageView()->setImage(kit::Image::imageNamed(entry->icon));
    cell->textLabel()->setText(kit::localizedString(entry->titleKey));
    ProfilePageLook::styleMenuRow(*cell);
    return cell;
}

double UserProfileViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    // With the gaps above and below, the one section is 10 + 3 * 44 + 10 = 152 points high.
    return RowHeight;
}

double UserProfileViewController::heightForHeaderInSection(kit::TableView&, long)
{
    return HeaderHeight;
}

double UserProfileViewController::heightForFooterInSection(kit::TableView&, long)
{
    return FooterHeight;
}

std::shared_ptr<kit::View> UserProfileViewController::viewForHeaderInSection(kit::TableView&, long)
{
    // An empty view fills the gap, so no title appears in it; the footer does the same.
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> UserProfileViewController::viewForFooterInSection(kit::TableView&, long)
{
    return std::make_shared<kit::View>();
}

void UserProfileViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    // Done before the checks, so the row loses its highlight even when nothing opens.
    table.deselectRowAtIndexPath(indexPath, false);
    const auto* entry = rowAt(indexPath);
    auto* navigation = navigationController();
    if (!entry || !navigation)
        return;
    switch (entry->row) {
    case ProfileRow::Circle: {
        auto circle = std::make_shared<UserCircleViewController>();
        // The id goes in before the push, so the new page has it by the time it loads. It is the
        // id this page was opened with, not one read from the loaded record.
        circle->setUserId(m_userId);
        navigation->pushViewController(circle, true);
        break;
    }
    case ProfileRow::News: {
        auto news = std::make_shared<UserNewsContentViewController>();
        news->setUserId(m_userId);
        // The page takes the row's own text as its title.
        news->setTitle(kit::localizedString(entry->titleKey));
        navigation->pushViewController(news, true);
        break;
    }
    case ProfileRow::Recommend:
        // Without a current opener the tap does nothing. The opener receives the loaded record
        // along with the id.
        if (auto* tips = ScreenOpener<TipsOpener>::current())
            tips->openUserRecommend(*navigation, m_userId, m_user);
        break;
    }
}
