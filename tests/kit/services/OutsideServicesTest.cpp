/*
 * Drives the analytics reporter, the push client and the sharing kit through their shared
 * instances and checks what they record. A test sets an instance up, calls it as an application
 * would, then reads back the log, payloads or share requests it kept. Exact totals, such as one
 * remote registration or four share requests, assume these instances hold nothing from an earlier
 * test. For sharing, a delegate gets the content before the share is recorded, so its edits show
 * up in the request or on the pasteboard.
 */
#include "kit/services/AnalyticsReporter.h"
#include "kit/services/PushClient.h"
#include "kit/services/SharingKit.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Application.h"
#include "kit/ui/Pasteboard.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <thread>
#include <vector>

namespace {

class OutsideServicesTest : public testsupport::UITest { };

TEST_F(OutsideServicesTest, TheAnalyticsReporterRecordsPagesAndEventsInOrder)
{
    auto& reporter = kit::AnalyticsReporter::shared();
    reporter.setAppVersion("1.0.0");
    reporter.start("key", 6, std::nullopt);
    EXPECT_TRUE(reporter.isStarted());
    EXPECT_EQ(reporter.reportPolicy(), 6);
    // The two pages overlap: "settings" begins before "登录" ends. Ending a page must therefore
    // remove it by name; dropping the latest one would leave "登录" open instead of "settings".
    reporter.beginPage("登录");
    reporter.event("race_fav_click");
    reporter.beginPage("settings");
    reporter.endPage("登录");
    // The attributes are passed with target first, yet the log line expects from first, so the
    // text does not follow the order of the call.
    reporter.event("share", { { "target", "qq" }, { "from", "settings" } });
    EXPECT_EQ(reporter.log(), (std::vector<std::string> { "begin 登录", "event race_fav_click", "begin settings", "end 登录", "event share {from=settings, target=qq}" }));
    EXPECT_EQ(reporter.openPages(), (std::vector<std::string> { "settings" }));

    // Reports may come from any thread; none is lost.
    kit::TestHooks::resetAnalyticsReporter();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // The threads interleave differently on every run, so the check below is on the number
            // of entries, not their order.
            for (int i = 0; i < 100; ++i)
                reporter.event("tick");
        });
    // Joining comes before the log is read, so the count is final; destroying a std::thread that
    // is still joinable would also end the program.
    for (auto& thread : threads)
        thread.join();
    // 4 threads x 100 events. Without the reset above, the five entries from the first half would
    // be counted too.
    EXPECT_EQ(reporter.log().size(), 400u);
}

TEST_F(OutsideServicesTest, ThePushClientRecordsWhatItIsHandedAndRegistersTheApplication)
{
    auto& push = kit::PushClient::shared();
    push.start("key", { { "remote", { { "push_type", "goal" } } } });
    EXPECT_EQ(push.launchOptions()["remote"]["push_type"], "goal");

    kit::NotificationCategory category { "category1", { { "action1_identifier", "Accept", true, false, false }, { "action2_identifier", "Reject", false, true, true } } };
    // The three flags or'ed together must give 7, the same mask that is passed as a plain number
    // further down.
    push.registerForRemoteNotifications({ kit::NotificationTypeBadge | kit::NotificationTypeSound | kit::NotificationTypeAlert, { category } });
    EXPECT_EQ(push.registeredTypes(), 7u);
    ASSERT_TRUE(push.registeredSettings());
    EXPECT_EQ(push.registeredSettings()->categories.front().actions.back().identifier, "action2_identifier");
    EXPECT_EQ(kit::Application::sharedApplication().remoteNotificationRegistrationCount(), 1);
    // Registering with bare types drops the settings kept from the first call, and the application
    // still counts it as a second registration.
    push.registerForRemoteNotificationTypes(7);
    EXPECT_FALSE(push.registeredSettings());
    EXPECT_EQ(kit::Application::sharedApplication().remoteNotificationRegistrationCount(), 2);

    push.registerDeviceToken({ 0xAB, 0x01 });
    EXPECT_EQ(push.deviceToken(), (kit::Bytes { 0xAB, 0x01 }));
    EXPECT_TRUE(push.autoAlert());
    // Switched off before a notification is handled, to show that handling one does not switch it
    // back on.
    push.setAutoAlert(false);
    kit::Json payload = { { "aps", { { "alert", "GOAL" } } }, { "push_type", "goal" } };
    // Clicks and handled payloads go to separate lists: after one call of each kind, both lists
    // hold the payload exactly once.
    push.sendClickReport(payload);
    push.handleRemoteNotification(payload);
    EXPECT_FALSE(push.autoAlert());
    EXPECT_EQ(push.clickReports(), (std::vector<kit::Json> { payload }));
    EXPECT_EQ(push.handledPayloads(), (std::vector<kit::Json> { payload }));
}

// Like the settings screen: no direct share; QQ targets get a title and the detail alone.
class ShareDelegate : public kit::ShareSheetDelegate {
public:
    // Callbacks are logged with their target in the order they arrive, so a test can compare the
    // whole sequence at once.
    std::vector<std::string> log;
    bool shouldShareDirectly(const std::string& target) override
    {
        log.push_back("direct? " + target);
        return false;
    }
    void willShareTo(const std::string& target, kit::ShareContent& content) override
    {
        log.push_back("will " + target);
        content.text = "title。detail" + content.url;
        if (target == "qq" || target == "qzone") {
            content.qqTitle = content.qzoneTitle = "title";
            content.text = "detail";
        }
    }
    void didFinishShare(const std::string& target, bool sent) override { log.push_back("did " + target + (sent ? " sent" : "")); }
};

// Without a sharing service (the desktop) a sheet is answered at once: its text and link go to the
// pasteboard, and an alert says what was copied.
TEST_F(OutsideServicesTest, OnTheDesktopASheetCopiesItsTextAndLinkToThePasteboard)
{
    // Overrides just the callback that edits the content; the other delegate methods keep their
    // base behaviour.
    struct FixedText : kit::ShareSheetDelegate {
        std::string text;
        std::vector<std::string> targets;
        void willShareTo(const std::string& target, kit::ShareContent& content) override
        {
            targets.push_back(target);
            content.text = text;
        }
    };
    // The rows cover how text and link are joined: a text that already ends in the link is copied
    // unchanged, otherwise a newline separates them, and when either is empty the other stands
    // alone without a newline.
    struct Case {
        const char* text;
        const char* link;
        const char* copied;
    } cases[] = {
        { "title。detailhttps://example.invalid/", "https://example.invalid/", "title。detailhttps://example.invalid/" },
        { "detail", "https://example.invalid/", "detail\nhttps://example.invalid/" },
        { "", "https://example.invalid/", "https://example.invalid/" },
        { "detail", "", "detail" },
    };
    // The variable hides the namespace of the same name, but a name before :: is looked up among
    // namespaces and types only, so kit::SharingKit still resolves below.
    auto& kit = kit::SharingKit::shared();
    kit.setSheetAnswer(kit::SharingKit::SheetAnswer::CopyToPasteboard);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied);
        // The link reaches the sheet through this call, so it is set again for every row.
        kit.configureQQ("1104", "qqkey", c.link);
        auto delegate = std::make_shared<FixedText>();
        delegate->text = c.text;
        kit.presentShareSheet(nullptr, "KEY", std::nullopt, nullptr, { "sina", "qq", "qzone" }, delegate);
        EXPECT_FALSE(kit.isShareSheetShown());
        // The delegate is asked once, for the pasteboard target, and not for the three targets the
        // sheet was given.
        EXPECT_EQ(delegate->targets, std::vector<std::string> { kit::SharingKit::PasteboardTarget });
        EXPECT_EQ(kit::Pasteboard::general().string(), std::optional<std::string>(c.copied));
        auto alerts = kit::AlertView::visibleAlertViews();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0]->message().value_or("").find(c.copied), std::string::npos);
        // The alert is dismissed and the clock moved on so that the next row again finds exactly
        // one visible alert.
        alerts[0]->tapButtonAtIndex(0);
        advance(0.5);
    }
    EXPECT_EQ(kit.shareRequests().size(), std::size(cases));
}

TEST_F(OutsideServicesTest, TheSharingKitRunsItsSheetAsDrivenAndRecordsEveryShare)
{
    auto& kit = kit::SharingKit::shared();
    kit.setAppKey("KEY");
    // Naming a target twice is accepted. Hidden targets stay out of the sheet until their app is
    // installed.
    kit.hideTargetsNotInstalled({ "qq", "qzone", "wxtimeline", "wxtimeline" });
    kit.enableSinaSingleSignOn("https://example.invalid/callback");
    kit.configureQQ("1104", "qqkey", "https://example.invalid/");

    auto delegate = std::make_shared<ShareDelegate>();
    kit.presentShareSheet(nullptr, "KEY", std::nullopt, nullptr, { "sina", "qq", "qzone" }, delegate);
    EXPECT_EQ(kit.offeredTargets(), (std::vector<std::string> { "sina" }));
    EXPECT_FALSE(kit.pickTarget("qq"));
    // The open sheet follows the change: qq appears, while qzone stays hidden because it is not in
    // the installed list.
    kit.setInstalledApps({ "qq" });
    EXPECT_EQ(kit.offeredTargets(), (std::vector<std::string> { "sina", "qq" }));
    EXPECT_TRUE(kit.pickTarget("qq"));
    EXPECT_FALSE(kit.isShareSheetShown());
    EXPECT_EQ(delegate->log, (std::vector<std::string> { "direct? qq", "will qq", "did qq sent" }));
    ASSERT_EQ(kit.shareRequests().size(), 1u);
    const auto& shared = kit.shareRequests().front();
    EXPECT_EQ(shared.target, "qq");
    EXPECT_EQ(shared.content.text, "detail");
    EXPECT_EQ(shared.content.qqTitle, "title");
    EXPECT_EQ(shared.content.url, "https://example.invalid/");
    EXPECT_FALSE(shared.direct);
    EXPECT_FALSE(kit.pickTarget("sina")); // the sheet has closed

    struct Case {
        const char* url;
        bool recognised;
    };
    // A URL is recognised when its scheme carries a configured key: "wb" with KEY, or "tencent"
    // with 1104. "tencent9" has the right prefix but another id, so it is refused.
    for (const auto& c : std::vector<Case> { { "wbKEY://response?x=1", true }, { "tencent1104://qzapp", true }, { "tencent9://qzapp", false }, { "https://example.invalid/", false }, { "not a url", false } })
        EXPECT_EQ(kit.handleOpenURL(c.url), c.recognised) << c.url;
    // Refused URLs are recorded as well, hence all five rows.
    EXPECT_EQ(kit.handledURLs().size(), 5u);
}

}
