#include "service/NetworkManager.h"

#include "kit/base/Crypto.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/Error.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/store/SecureStore.h"
#include "kit/store/UserDefaults.h"
#include "service/ChangeUserNamePresenter.h"
#include "service/CustomUserDefault.h"
#include "service/KXConfigManager.h"
#include "service/KeyChainHelper.h"
#include "service/ServiceNotifications.h"
#include "service/ServiceSettings.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqRefreshUser.h"
#include "service/requests/ReqRevokeToken.h"
#include "service/requests/ReqYoukeLogin.h"

#include <cstdio>
#include <mutex>

namespace {

// Guards the three below; the constructor reads the last two with it held (inside manager()).
std::mutex g_managerMutex;
std::unique_ptr<NetworkManager> g_manager;
std::shared_ptr<kit::HttpTransport> g_transport;
ServiceAlertView::Factory g_initialAlertViewFactory;

constexpr const char* StartupRenewalName = "refreshSession";
constexpr double StartupRenewalDelay = 0.5;
constexpr const char* UnknownGuestUUID = "NOT_FOUND_THIS_UUID";

// The alert of a manager that no start-up has given the UI kit's factory (a tool, a test that does
// not look at alerts): it keeps its message, so the callers' logic runs the same, but showing it
// shows nothing and no button can be tapped.
class UnshownAlertView final : public ServiceAlertView {
public:
    static std::shared_ptr<ServiceAlertView> make(std::optional<std::string> message, std::string, ClickHandler)
    {
        auto alert = std::make_shared<UnshownAlertView>();
        alert->m_message = std::move(message);
        return alert;
    }

    std::optional<std::string> message() const override { return m_message; }
    void setMessage(std::optional<std::string> message) override { m_message = std::move(message); }
    void show() override { }

private:
    std::optional<std::string> m_message;
};

// The stored form of an item: a keyed archive whose root is the keyed archive of the value.
kit::ArchiveValue doubleArchived(const kit::ArchiveValue& value)
{
    return kit::KeyedArchive::archive(value);
}

std::optional<kit::ArchiveValue> unarchiveInner(const std::optional<kit::ArchiveValue>& stored)
{
    if (!stored)
        return std::nullopt;
    auto* inner = std::get_if<kit::Bytes>(&*stored);
    if (!inner)
        return std::nullopt;
    auto value = kit::KeyedArchive::unarchive(*inner);
    if (!value)
        return std::nullopt;
    return std::move(value).value();
}

// A version-4 UUID as upper-case text; none when the system gives no random bytes.
std::optional<std::string> makeDeviceUUID()
{
    kit::Bytes bytes = kit::randomBytes(16);
    if (bytes.size() != 16)
        return std::nullopt;
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    std::string text;
    char digits[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    return text;
}

}

NetworkManager& NetworkManager::manager()
{
    std::lock_guard lock(g_managerMutex);
    if (!g_manager)
        g_manager.reset(new NetworkManager);
    return *g_manager;
}

void NetworkManager::resetManager()
{
    std::lock_guard lock(g_managerMutex);
    if (g_manager)
        kit::RunLoop::main().cancelPreviousPerformRequests(g_manager.get());
    g_manager.reset();
}

void NetworkManager::setTransport(std::shared_ptr<kit::HttpTransport> transport)
{
    std::lock_guard lock(g_managerMutex);
    g_transport = std::move(transport);
}

void NetworkManager::setInitialAlertViewFactory(ServiceAlertView::Factory factory)
{
    std::lock_guard lock(g_managerMutex);
    g_initialAlertViewFactory = std::move(factory);
}

NetworkManager::NetworkManager()
    : m_baseURL(ServiceSettings::current().apiRoot)
    , m_unauth(kit::HttpClient::create(m_baseURL, g_transport))
    , m_alertViewFactory(g_initialAlertViewFactory ? g_initialAlertViewFactory : ServiceAlertView::Factory(&UnshownAlertView::make))
{
    kit::DispatchQueue::global().async([network = m_unauth->network()] { network->startMonitoring(); });
    KXConfigManager::sharedInstance();
    restoreYoukeUUID();
}

NetworkManager::~NetworkManager() = default;

void NetworkManager::restoreYoukeUUID()
{
    auto& defaults = kit::UserDefaults::standard();
    auto stored = loadSignInItem(KeyChainHelper::YoukeUUIDKey);
    std::optional<std::string> fromKeychain;
    if (stored && std::holds_alternative<std::string>(*stored))
        fromKeychain = std::get<std::string>(*stored);
    auto backup = defaults.stringForKey(KeyChainHelper::YoukeUUIDBackUpKey);

    if (fromKeychain) {
        // With both present the keychain value stays in force and the backup is dropped.
        m_youkeUUID = fromKeychain;
        if (backup)
            defaults.removeObjectForKey(KeyChainHelper::YoukeUUIDBackUpKey);
    } else if (backup) {
        m_youkeUUID = backup;
        auto uuid = *backup;
        auto write = [uuid] { KeyChainHelper::save(KeyChainHelper::YoukeUUIDKey, doubleArchived(uuid)); };
        // The keychain helper schedules its retries on the main run loop.
        if (kit::RunLoop::isMainThread())
            write();
        else
            kit::RunLoop::main().post(write);
    }
}

void NetworkManager::setSession(std::shared_ptr<ResUserSession> session)
{
    if (!session && !m_session)
        return;
    auto& config = KXConfigManager::sharedInstance();
    auto& center = kit::NotificationCenter::defaultCenter();
    if (!session) {
        m_session = nullptr;
        kit::RunLoop::main().cancelPreviousPerformRequests(this, StartupRenewalName);
        config.setUserDefault(nullptr);
        config.didLogout();
        center.post(kNotificationLogout, this);
        deleteStoredSession();
        return;
    }
    m_session = std::move(session);
    config.setUserDefault(CustomUserDefault::initWithUserId(m_session->userId()));
    config.didLogin();
    storeSession();
    if (m_session->isNeedChangeUserName() && m_changeUserNamePresenter && !m_changeUserNamePresenter->hasChangeNameCard())
        m_changeUserNamePresenter->showChangeNameCard(m_session->userName().value_or(""));
    center.post(NotificationPhotoDidUpdated);
}

std::optional<kit::ArchiveValue> NetworkManager::loadSignInItem(const std::string& key)
{
    std::optional<KeyChainHelper::Move> move;
    auto stored = KeyChainHelper::load(key, &move);
    if (move) {
        auto line = signInMoveNotice(*move);
        if (m_saidSignInMoves.insert(line).second)
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    return unarchiveInner(stored);
}

std::string NetworkManager::signInMoveNotice(const KeyChainHelper::Move& move)
{
    using Kind = KeyChainHelper::Move::Kind;
    const std::string stays = "it is read there, and stays there as it could not be moved (" + move.failure.value_or("") + ")";
    switch (move.kind) {
    case Kind::Moved:
        return "the sign-in was found in " + move.from + ", not in " + move.to + " that this run uses: " + (move.failure ? stays : "it is moved to " + move.to);
    case Kind::Replaced:
        return "the sign-in in " + move.from + " was made while " + move.to + " could not be reached, after the one " + move.to + " keeps: "
            + (move.failure ? stays : "it is moved to " + move.to + ", in place of that older one");
    case Kind::Deleted:
        break;
    }
    return "the sign-in was ended while " + move.to + " could not be reached (" + move.from + " keeps a mark of it): "
        + (move.failure ? "the older sign-in " + move.to + " keeps could not be deleted (" + *move.failure + "), so the app shows the user signed out and the next run tries again"
                        : "the older sign-in " + move.to + " keeps is deleted");
}

void NetworkManager::loadSession()
{
    auto stored = loadSignInItem(KeyChainHelper::SessionKey);
    if (!stored) {
        auto keyring = kit::SecureStore::keyring();
        if (keyring != kit::SecureStore::Keyring::InUse && !m_saidSignInUnreached
            && kit::UserDefaults::standard().boolForKey(KeyChainHelper::SessionInKeyringKey)) {
            m_saidSignInUnreached = true;
            std::fprintf(stderr, "the sign-in is kept in the keyring, which this run cannot reach (%s): the app shows the user signed out, and a run that reaches the keyring signs them in again\n",
                kit::SecureStore::describe(keyring).c_str());
        }
        return;
    }
    auto* record = std::get_if<std::shared_ptr<const kit::ArchiveObject>>(&*stored);
    if (!record || !*record)
        return;
    auto session = ResUserSession::initWithCoder(**record);
    if (!session)
        return;
    setSession(session);
    kit::RunLoop::main().performAfterDelay(this, StartupRenewalName, StartupRenewalDelay, [] { NetworkManager::manager().refreshSession(); });
}

void NetworkManager::secureStoreChanged()
{
    // What this run kept until now, in the store that is now the other one, is newer than what the
    // keyring kept: loading moves it over (or deletes the keyring's copy of what this run deleted),
    // and says so once.
    auto kept = loadSignInItem(KeyChainHelper::YoukeUUIDKey);
    if (kept && std::holds_alternative<std::string>(*kept))
        m_youkeUUID = std::get<std::string>(*kept);
    else if (m_youkeUUID)
        KeyChainHelper::save(KeyChainHelper::YoukeUUIDKey, doubleArchived(*m_youkeUUID));
    if (!m_session) {
        loadSession();
        return;
    }
    (void)loadSignInItem(KeyChainHelper::SessionKey);
    // Written again whatever the stores held: the session in memory is the newest.
    storeSession();
}

const std::shared_ptr<kit::ReachabilityMonitor>& NetworkManager::network() const
{
    return m_unauth->network();
}

void NetworkManager::refreshSession()
{
    refreshSession(nullptr, nullptr);
}

bool NetworkManager::refreshSession(std::function<void()> success, StandardRequestion::FailureHandler failure)
{
    // The handlers reach the manager through manager(): a request may outlive this object in tests.
    auto onSuccess = [success](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResUserSession>&) {
        if (success)
            success();
    };
    // The device's guest account is logged in by its UUID only while nobody or that guest is logged
    // in: a registered user's session is renewed as itself, even on a device that once had a guest.
    if (m_youkeUUID && (!m_session || m_session->isGuest())) {
        auto request = std::make_shared<ReqYoukeLogin>();
        request->setUuid(m_youkeUUID);
        // The failure handler holds the request to read the server's own error text (the error it
        // is handed may carry a translation); the operation releases both once it has run.
        request->request(onSuccess, [failure, request](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
            if (failure)
                failure(operation, outcome);
            if (outcome.isFailure() && request->serverErrorText() == UnknownGuestUUID) {
                auto& manager = NetworkManager::manager();
                manager.deleteYoukeUUID();
                manager.setSession(nullptr);
            }
        });
        return true;
    }
    if (m_session) {
        auto request = std::make_shared<ReqRefreshUser>();
        request->request(onSuccess, [failure](const std::shared_ptr<kit::HttpOperation>& operation, const RequestOutcome& outcome) {
            if (failure)
                failure(operation, outcome);
        });
        return true;
    }
    return false;
}

void NetworkManager::revokeSession(std::function<void()> success, StandardRequestion::FailureHandler failure)
{
    auto request = std::make_shared<ReqRevokeToken>();
    request->request(
        [success](const std::shared_ptr<kit::HttpOperation>&) {
            if (success)
                success();
        },
        std::move(failure));
}

void NetworkManager::storeSession()
{
    if (!m_session)
        return;
    auto record = std::make_shared<kit::ArchiveObject>(ResUserSession::ArchiveClassName);
    m_session->encodeWithCoder(*record);
    KeyChainHelper::save(KeyChainHelper::SessionKey, doubleArchived(std::shared_ptr<const kit::ArchiveObject>(record)));
}

bool NetworkManager::updateSession(const std::function<void(ResUserSession&)>& change)
{
    if (!m_session)
        return false;
    change(*m_session);
    storeSession();
    return true;
}

void NetworkManager::deleteStoredSession()
{
    KeyChainHelper::deleteItem(KeyChainHelper::SessionKey);
}

void NetworkManager::createYoukeUUID()
{
    auto uuid = makeDeviceUUID();
    if (!uuid)
        return;
    KeyChainHelper::save(KeyChainHelper::YoukeUUIDKey, doubleArchived(*uuid));
    m_youkeUUID = uuid;
}

void NetworkManager::deleteYoukeUUID()
{
    m_youkeUUID.reset();
    KeyChainHelper::deleteItem(KeyChainHelper::YoukeUUIDKey);
}

const std::shared_ptr<ServiceAlertView>& NetworkManager::updateAlertView()
{
    if (!m_updateAlertView) {
        m_updateAlertView = m_alertViewFactory(kit::localizedString("update_app_notice"), kit::localizedString("done"),
            [this](ServiceAlertView& alert, long index) { clickedButtonAtIndex(alert, index); });
    }
    return m_updateAlertView;
}

const std::shared_ptr<ServiceAlertView>& NetworkManager::noticeAlertView()
{
    if (!m_noticeAlertView)
        m_noticeAlertView = m_alertViewFactory(std::nullopt, kit::localizedString("done"), nullptr);
    return m_noticeAlertView;
}

void NetworkManager::showUpdateAlertView()
{
    updateAlertView()->show();
}

void NetworkManager::showNoticeAlertView(const std::optional<std::string>& message)
{
    auto& alert = noticeAlertView();
    alert->setMessage(message);
    alert->show();
}

void NetworkManager::noteRedirectToOtherOrigin(const std::string& address, const kit::Error& error)
{
    if (m_saidRedirectToOtherOrigin)
        return;
    m_saidRedirectToOtherOrigin = true;
    std::fprintf(stderr, "%s\n", redirectToOtherOriginNotice(address, error).c_str());
}

std::string NetworkManager::redirectToOtherOriginNotice(const std::string& address, const kit::Error& error)
{
    // The error's message is the user's, in the app's language; the console speaks English, and the
    // code names the failure the user saw.
    return "the service sent the call " + address + " to another website, which the app does not follow (URL error " + std::to_string(error.code)
        + "); every call it sends there fails";
}

void NetworkManager::clickedButtonAtIndex(ServiceAlertView& alert, long buttonIndex)
{
    if (&alert != m_updateAlertView.get() || buttonIndex != 0)
        return;
    auto url = ServiceSettings::current().appStoreURL;
    if (m_urlOpener && !url.empty())
        m_urlOpener(url);
}

void NetworkManager::setAlertViewFactory(ServiceAlertView::Factory factory)
{
    m_alertViewFactory = factory ? std::move(factory) : ServiceAlertView::Factory(&UnshownAlertView::make);
}

void NetworkManager::setURLOpener(std::function<void(const std::string&)> opener)
{
    m_urlOpener = std::move(opener);
}

void NetworkManager::setChangeUserNamePresenter(std::shared_ptr<ChangeUserNamePresenter> presenter)
{
    m_changeUserNamePresenter = std::move(presenter);
}
