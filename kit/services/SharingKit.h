#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kit {

class Image;
class TestHooks;
class ViewController;

// What goes out with a share: the text, a picture, and for the QQ targets a title and a link.
struct ShareContent {
    std::string text;
    std::shared_ptr<const Image> image;
    std::string qqTitle;
    std::string qzoneTitle;
    std::string url;
};

// A finished share, as the stand-in records it.
struct ShareRequest {
    std::string target;
    ShareContent content;
    // Sent at the tap on the target (else after the compose step).
    bool direct = false;
};

// What the share sheet asks and tells its delegate; every operation is optional.
class ShareSheetDelegate {
public:
    virtual ~ShareSheetDelegate() = default;
    // Whether a tap on the target's icon sends at once, without the compose step.
    virtual bool shouldShareDirectly(const std::string& /*target*/) { return false; }
    // The user picked a target; the content about to be sent may still be changed.
    virtual void willShareTo(const std::string& /*target*/, ShareContent&) { }
    virtual void didFinishShare(const std::string& /*target*/, bool /*sent*/) { }
};

// The social sharing kit with its targets ("sina", "qq", "qzone", ...). This stand-in reaches no
// service and no other app: it records its configuration, answers the callback addresses of the
// targets it was configured for, and runs its share sheet as tests drive it: a sheet offers its
// targets less those hidden because their app is not installed (no app counts as installed unless
// told), pickTarget plays the user's choice, and every share is recorded. On the desktop (the app's
// host turns it on) a sheet is answered at once by the pasteboard instead, the one place a share
// can go there. Main thread.
class SharingKit {
public:
    // How a shown sheet is answered.
    enum class SheetAnswer {
        // It stays shown until pickTarget or cancelShareSheet.
        Scripted,
        // At once: the delegate fills in the content for PasteboardTarget, its text and link are
        // copied to the general pasteboard (the link after the text unless the text holds it), the
        // share is recorded, and an alert tells the user what was copied.
        CopyToPasteboard,
    };
    static constexpr const char* PasteboardTarget = "pasteboard";

    static SharingKit& shared();

    void setSheetAnswer(SheetAnswer answer) { m_sheetAnswer = answer; }
    SheetAnswer sheetAnswer() const { return m_sheetAnswer; }

    void setAppKey(std::string);
    // Targets to leave out of sheets when their app is not installed.
    void hideTargetsNotInstalled(std::vector<std::string> targets);
    void enableSinaSingleSignOn(std::string redirectURL);
    void configureQQ(std::string appId, std::string appKey, std::string url);
    // An address another app opened: true when it is the callback of a configured target (the
    // scheme "wb" + the app key for Sina, "tencent" + the QQ app id for QQ and Qzone).
    bool handleOpenURL(const std::string& url);

    // Shows the target sheet over a screen. The screen is not kept.
    void presentShareSheet(ViewController* over, std::string appKey, std::optional<std::string> text, std::shared_ptr<const Image>, std::vector<std::string> targets, std::weak_ptr<ShareSheetDelegate>);
    bool isShareSheetShown() const { return m_sheetShown; }
    // The targets the shown sheet offers; none when no sheet shows.
    std::vector<std::string> offeredTargets() const;
    // The user picks a target of the shown sheet: the delegate is asked and told, the share is
    // recorded and the sheet closes. False when no sheet shows or it does not offer the target.
    bool pickTarget(const std::string& target);
    // The user closes the sheet without sharing.
    void cancelShareSheet();

    // Configuration and record.
    std::string appKey() const { return m_appKey; }
    std::vector<std::string> hiddenTargets() const { return m_hiddenTargets; }
    std::optional<std::string> sinaRedirectURL() const { return m_sinaRedirectURL; }
    std::optional<std::string> qqAppId() const { return m_qqAppId; }
    std::optional<std::string> qqAppKey() const { return m_qqAppKey; }
    std::optional<std::string> qqURL() const { return m_qqURL; }
    void setInstalledApps(std::set<std::string> targets) { m_installed = std::move(targets); }
    const std::vector<ShareRequest>& shareRequests() const { return m_requests; }
    const std::vector<std::string>& handledURLs() const { return m_handledURLs; }

private:
    friend class TestHooks;
    // Forgets everything.
    void reset();

    SharingKit() = default;
    // Ends the shown sheet with a share to `target`: the delegate is asked and told, the share
    // recorded; the content sent.
    ShareContent share(const std::string& target);
    void copyToPasteboard();

    std::string m_appKey;
    std::vector<std::string> m_hiddenTargets;
    std::optional<std::string> m_sinaRedirectURL;
    std::optional<std::string> m_qqAppId;
    std::optional<std::string> m_qqAppKey;
    std::optional<std::string> m_qqURL;
    std::set<std::string> m_installed;
    SheetAnswer m_sheetAnswer = SheetAnswer::Scripted;
    bool m_sheetShown = false;
    std::vector<std::string> m_sheetTargets;
    ShareContent m_sheetContent;
    std::weak_ptr<ShareSheetDelegate> m_sheetDelegate;
    std::vector<ShareRequest> m_requests;
    std::vector<std::string> m_handledURLs;
};

}
