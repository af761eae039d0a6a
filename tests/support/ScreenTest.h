#pragma once

#include "kit/base/Json.h"
#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/RecordingOpeners.h"
#include "tests/support/ScriptedTransport.h"
#include "tests/support/UITest.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BaseHudViewController;
class BaseRefreshViewController;
class ResUserSession;

namespace testsupport {

// The UI fixture plus the service client on a scripted transport and a network monitor the test
// switches (reachable until told otherwise), for screens that load through request classes. A call
// is answered by the test's rules (transport->on) first, else from the answer file of its operation
// path (tests/data/answers/<operation path>.json, see testsupport::AnswerFiles) when there is one,
// else it stays open. The network manager's alerts are RecordingAlertViews. Every opener interface
// of ui/openers/ has a RecordingOpeners installed (`openers`), so a screen that opens another
// area's screen records a line instead.
//
// Tests assert through the screen's face: texts and views found with kit::ViewQuery (shows), the
// tree dump, the calls sent (callsTo), the openers' lines; never through a screen's internals.
class ScreenTest : public UITest {
public:
    // A logged-in user: user id `userId`, user name "fan<id>", mobile "13800000000", 100 coins and
    // token "token-<id>" (secret "secret-<id>", expiring 2027), with `changes` made in turn
    // ({ { "/mobile", "undefined" } } removes the mobile; see JsonChanges). Not made current:
    // NetworkManager::manager().setSession(...) does that.
    static std::shared_ptr<ResUserSession> makeSession(const std::string& userId = "1001", const JsonChanges& changes = {});
    // Makes current the session a table's case names: "none" (nobody signed in), "guest" (guest
    // 1001, with no mobile), "user" (user 1001) or "self" (the user `selfId`, the one shown).
    static void signInAs(std::string_view who, const std::string& selfId);

protected:
    using Answer = kit::ScriptedTransport::Answer;

    void SetUp() override;
    void TearDown() override;

    // Runs the loop until answers being decoded have come back and nothing more is queued now.
    void settle();
    // Shows the screen as the root of a navigation controller in the window.
    void show(const std::shared_ptr<kit::ViewController>&);
    // Shows the screen held by `screen` (a member of the fixture) as show does, and has the case's
    // end close it (see keep).
    template<class Screen>
    void open(std::shared_ptr<Screen>& screen)
    {
        keep(screen);
        show(screen);
    }
    // Has the case's end close the screens: the shown alerts and action sheets are dismissed without
    // a click, a second of virtual time lets animated pushes finish, `screen` (a member of the
    // fixture) is emptied, the window lets go of its root, every call still open is answered with a
    // failure (so no handler, nor what it holds, outlives the case), three seconds of virtual time
    // and the answers run out and the current session is cleared. For a screen the test did not
    // show itself (pushed, presented).
    template<class Screen>
    void keep(std::shared_ptr<Screen>& screen)
    {
        m_kept.push_back([&screen] { screen.reset(); });
    }
    // Ends the case as TearDown does and starts a fresh one as SetUp does: for a table of cases in
    // one test body.
    void freshCase();
    // A finger that pulls the content down (positive) or up (negative) by the distance and lifts.
    static void pull(kit::ScrollView&, double distance);
    std::string dump(kit::View&);
    // Whether a view in the window (popups, alerts and HUDs included) shows exactly this text.
    bool shows(const std::string& text) const;
    // The calls sent so far whose address holds `part` ("user/login", "v3/score?").
    size_t callsTo(const std::string& part) const;
    // The text the screen's HUD shows (its label, else its details line); empty without a HUD.
    static std::string hudText(const BaseHudViewController&);
    // Runs `tap` (a finger's tap that must land) and what it queues, and returns the title of the
    // alert it brought up, which is then cancelled (its first button) and given the 0.35 s it takes
    // to go; none when no alert came up.
    std::optional<std::string> alertAfter(const std::function<bool()>& tap);
    // A list screen the user leaves while its load is on a slow network.
    struct LeftLoad {
        std::string call; // the load's address, or a part of it ("v3/score?")
        Answer answer; // what comes for it, 5 s after it is sent
        // Starts the load; none for a screen that starts its own after its view loads.
        std::function<void(BaseRefreshViewController&)> start;
        // Left before the load is sent (a screen's own delayed start), else once it is on its way.
        bool leftBeforeItsLoad = false;
        // A notice that makes the screen load again while it lives, posted after it is left.
        const char* reloadNotice = nullptr;
    };
    // Pushes `screen` over a plain screen, leaves it as `left` says and checks that it is gone at
    // once, that what comes for it later shows nothing and that nothing more is sent.
    void expectGoneOnceLeft(std::shared_ptr<BaseRefreshViewController> screen, const LeftLoad& left);

    std::shared_ptr<kit::ScriptedTransport> transport;
    std::atomic<bool> reachable = true;
    std::shared_ptr<kit::ReachabilityMonitor> monitor;
    std::shared_ptr<RecordingOpeners> openers;

private:
    void closeScreens();

    std::vector<std::function<void()>> m_kept;
    // The screen a left screen was pushed over (expectGoneOnceLeft).
    std::shared_ptr<BaseHudViewController> m_below;
};

}

// The name the shared screens' tests know it by.
namespace uitest {
using testsupport::ScreenTest;
}
