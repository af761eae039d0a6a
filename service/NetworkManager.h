#pragma once

#include "kit/store/KeyedArchive.h"
#include "service/KeyChainHelper.h"
#include "service/ServiceAlertView.h"
#include "service/StandardRequestion.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class ChangeUserNamePresenter;
class ResUserSession;

namespace kit {
struct Error;
class HttpClient;
class HttpTransport;
class ReachabilityMonitor;
class TestHooks;
}

// The one service client and the holder of the logged-in state: the API root, the session and its
// keychain copy, the guest UUID, the push device token, the renewals of the session and the two
// app-wide alerts. The only place where the session is replaced.
//
// Threads: manager() may be called from any thread and creates the object once; everything else
// belongs to the main thread (requests read session() and deviceToken() while they are built there).
class NetworkManager {
public:
    static NetworkManager& manager();

    ~NetworkManager();

    // The API root: https (http for loopback hosts), ending in "/".
    const std::string& baseURL() const { return m_baseURL; }
    // The shared client on the API root; every request works on its own copy.
    const std::shared_ptr<kit::HttpClient>& unauth() const { return m_unauth; }
    // Whether the network can be reached (the shared client's monitor).
    const std::shared_ptr<kit::ReachabilityMonitor>& network() const;

    const std::shared_ptr<ResUserSession>& session() const { return m_session; }
    // Makes a session current (a new per-user settings store, didLogin, stored in the keychain, the
    // rename card when the server asks for it, NotificationPhotoDidUpdated), or ends it with none
    // (pending renewal cancelled, didLogout, kNotificationLogout, stored copy deleted). None while
    // logged out does nothing.
    void setSession(std::shared_ptr<ResUserSession>);
    // Restores the stored session at start-up and schedules its renewal 0.5 s later; a missing or
    // unreadable item leaves the app logged out. The session and the guest UUID are the sign-in:
    // where a run that could not reach the keyring kept or ended them (KeyChainHelper), that newer
    // entry is read and moved to the keyring, or ends the keyring's copy, which is said once on the
    // error output. When there is none and the session was last kept in the keyring, which this run
    // cannot reach, that is said once too (the keyring keeps it for a later run).
    void loadSession();
    // The shared secure store became the keyring mid-run (kit::SecureStore::openKeyringOnce()): what
    // this run kept or ended in the store used until then is newer than the keyring's copies, so it
    // is moved there (or ends them), as loadSession() says; this run's session stays current, and
    // without one the keyring's is made current.
    void secureStoreChanged();
    // Writes the session to its keychain item (KeyChainHelper::SessionKey) as a keyed archive of
    // its keyed archive; nothing without a session.
    void storeSession();
    // Changes the current session with `change` and stores it; nothing without a session. Answers
    // whether there was one.
    bool updateSession(const std::function<void(ResUserSession&)>& change);
    void deleteStoredSession();

    // Renews the session: a guest login while a guest UUID is stored and nobody or a guest is logged
    // in (a "NOT_FOUND_THIS_UUID" answer then forgets the UUID and ends the session, after the
    // failure handler), else a refresh of the logged-in user, else nothing. Handlers are optional.
    // Answers whether a call went out: with nothing sent, neither handler runs.
    void refreshSession();
    bool refreshSession(std::function<void()> success, StandardRequestion::FailureHandler failure);
    // Renews the access token with the renewal secret; the new token is in the session before
    // `success` runs.
    void revokeSession(std::function<void()> success, StandardRequestion::FailureHandler failure);

    const std::optional<std::string>& youkeUUID() const { return m_youkeUUID; }
    // Makes and stores a new guest UUID (nothing changes when the system gives no random bytes).
    void createYoukeUUID();
    // Forgets the guest UUID and deletes its item (the user-default backup stays).
    void deleteYoukeUUID();

    // The push device token as hexadecimal text; sent as "X-DEVICE-ID".
    const std::optional<std::string>& deviceToken() const { return m_deviceToken; }
    void setDeviceToken(std::optional<std::string> token) { m_deviceToken = std::move(token); }

    // The line that says what became of a sign-in entry found in the other store; without a line
    // break.
    static std::string signInMoveNotice(const KeyChainHelper::Move&);

    // Says on the error output, once a run, that the service sent the call at `address` (given
    // without its parameters) to another website, which the client does not follow (`error`, the
    // -1011 of kit::otherOriginRedirectError): the user sees only that the call failed.
    void noteRedirectToOtherOrigin(const std::string& address, const kit::Error& error);
    // That line, in English whatever the app's language (the user's own text for the failure is
    // not in it); without a line break.
    static std::string redirectToOtherOriginNotice(const std::string& address, const kit::Error& error);

    // The update alert (made on first use and kept); its button opens the app's store page.
    const std::shared_ptr<ServiceAlertView>& updateAlertView();
    // The notice alert (made on first use and kept); each showing replaces its message.
    const std::shared_ptr<ServiceAlertView>& noticeAlertView();
    void showUpdateAlertView();
    void showNoticeAlertView(const std::optional<std::string>& message);
    // A tap on a button of the update alert.
    void clickedButtonAtIndex(ServiceAlertView&, long buttonIndex);

    // The transport of the shared client of managers made from now on; none: libcurl's. Set
    // before the first manager() call: the screen viewer serves its sample answers through one,
    // tests their scripted transport.
    static void setTransport(std::shared_ptr<kit::HttpTransport>);

    // Start-up wires the UI: the alert views, the opener of outside URLs and the forced rename.
    // The alerts are made on first use with the factory of that moment, so start-up installs it
    // before anything can show one. Without a factory (none installed, or none given) the alerts
    // keep their message but showing them shows nothing: a tool without a UI shows no alert.
    void setAlertViewFactory(ServiceAlertView::Factory);
    void setURLOpener(std::function<void(const std::string&)>);
    void setChangeUserNamePresenter(std::shared_ptr<ChangeUserNamePresenter>);

private:
    friend class kit::TestHooks;
    // Drops the manager; the next manager() builds a fresh one.
    static void resetManager();
    // The alert factory that managers made from now on start with; none: alerts that show nothing.
    static void setInitialAlertViewFactory(ServiceAlertView::Factory);

    NetworkManager();
    void restoreYoukeUUID();
    // The inner value of a sign-in item, saying once what became of an entry found in the other
    // store.
    std::optional<kit::ArchiveValue> loadSignInItem(const std::string& key);

    std::optional<std::string> m_deviceToken;
    std::string m_baseURL;
    std::shared_ptr<kit::HttpClient> m_unauth;
    std::shared_ptr<ResUserSession> m_session;
    std::optional<std::string> m_youkeUUID;
    std::shared_ptr<ServiceAlertView> m_updateAlertView;
    std::shared_ptr<ServiceAlertView> m_noticeAlertView;
    ServiceAlertView::Factory m_alertViewFactory;
    std::function<void(const std::string&)> m_urlOpener;
    std::shared_ptr<ChangeUserNamePresenter> m_changeUserNamePresenter;
    // The lines said of sign-in entries found in the other store, each said once a run.
    std::set<std::string> m_saidSignInMoves;
    bool m_saidSignInUnreached = false;
    // Whether a call sent to another website was said.
    bool m_saidRedirectToOtherOrigin = false;
};
