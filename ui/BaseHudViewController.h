#pragma once

#include "kit/base/Error.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/Observations.h"
#include "kit/ui/ProgressHud.h"
#include "kit/ui/ViewController.h"
#include "service/RequestOutcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class Control;
class HttpOperation;
class SwipeGestureRecognizer;
class TapGestureRecognizer;
}
class CircleProgressView;

// The base of the app's screens. It gives each screen:
// - one progress HUD: a ring spinner while a request runs, or a short text (a notice or a failure)
//   that a tap or, for the delayed forms, hudHideDelay seconds hide; while a HUD shows, the
//   screen's view (fully, under a spinner) and its right bar button take no touches. The HUD
//   covers the screen's own area: a screen whose view is a scroll view has it beside that view
//   (in its superview), not in the scrolling content;
// - a back button and a right swipe that go back, on every screen that is not the first of its
//   navigation stack when its view loads;
// - the slot of the screen's running request operation;
// - the screen's observations of notifications: observeNotification for the screen's life,
//   observeWhileVisible for an appear/disappear pair, observeWhileHidden for a disappear/appear
//   pair;
// - its visits counted by the usage analytics under analyticsPageName.
//
// The HUD goes: none → shown → hidden → none; each hide ends in hudWasHidden, which enables the
// screen again, drops the HUD (the next one is made anew) and runs the stored hide completion
// once. A completion is never dropped unseen: when nothing is shown, the delayed hide still comes
// and runs it.
//
// Lifetime, the rule every screen follows: whatever calls back later (list loads through the
// refresh base, BaseRefreshViewController; user actions and their requests; delays, timers and
// notices) holds the screen weakly, and a handler that finds its screen gone does nothing, so a
// screen that is left is released at once and sends nothing more. The delayed hide holds it weakly
// too: a screen that is gone runs no hide completion. What must follow a change whether or not the
// screen is still there is its request's (didSucceed). Make screens with std::make_shared. Main
// thread.
class BaseHudViewController : public kit::ViewController, public kit::ProgressHudDelegate {
public:
    using Completion = std::function<void()>;

    BaseHudViewController();
    ~BaseHudViewController() override;

    void viewDidLoad() override;
    // Ends the observations made while hidden (see observeWhileHidden), then begins the analytics
    // page.
    void viewWillAppear(bool animated) override;
    // End the observations made while visible (see observeWhileVisible), then ends the analytics
    // page.
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The HUD operations return the HUD they show, or null where they show nothing.
    // Indeterminate: the ring spinner; any other mode is set on the HUD unchanged.
    std::shared_ptr<kit::ProgressHud> sharedHudWithMode(kit::ProgressHudMode);
    // The spinner, keeping the operation as the screen's operation.
    std::shared_ptr<kit::ProgressHud> sharedHudWithOperation(std::shared_ptr<kit::HttpOperation>);
    // The text, hidden by a tap; nothing while the view is in no window or without a text. Texts
    // longer than 15 characters go to the details line.
    std::shared_ptr<kit::ProgressHud> sharedHudWithErrorText(const std::optional<std::string>& text);
    // The same, hidden after hudHideDelay; then the completion runs (also when nothing was shown).
    std::shared_ptr<kit::ProgressHud> sharedHudWithErrorText(const std::optional<std::string>& text, Completion);
    // A failed request's message as a text; nothing for the other outcomes (an app-wide alert told
    // the user already, or the call was cancelled).
    std::shared_ptr<kit::ProgressHud> sharedHudWithError(const RequestOutcome&);
    // The same, then in every case the HUD hides after hudHideDelay and the completion runs: the
    // usual end of a failed request (an outcome without a message only hides the spinner).
    std::shared_ptr<kit::ProgressHud> sharedHudWithError(const RequestOutcome&, Completion);

    // Hides the HUD, animated, and stops the spinner; with no HUD, runs the stored completion.
    void hideHud();
    // Stores the completion (replacing one stored before) and hides the HUD after hudHideDelay,
    // replacing a delayed hide still pending.
    void hideHudDelayWithCompletion(Completion);

    bool isHUDTapToHide() const { return m_isHUDTapToHide; }
    // Also whether the HUD and the screen's view take touches.
    void setIsHUDTapToHide(bool);
    void handleHudHideGesture(kit::TapGestureRecognizer*);
    void hudWasHidden(kit::ProgressHud&) override;

    const std::string& analyticsPageName() const { return m_analyticsPageName; }
    // The page the usage analytics count the screen's visits under: begun as the screen appears
    // (viewWillAppear), ended under the name it has then as it begins to disappear
    // (viewWillDisappear). None (the default): the screen is not counted. Set in viewDidLoad.
    void setAnalyticsPageName(std::string name) { m_analyticsPageName = std::move(name); }

    const std::shared_ptr<kit::ProgressHud>& hud() const { return m_hud; }
    const std::shared_ptr<kit::HttpOperation>& operation() const { return m_operation; }
    void setOperation(std::shared_ptr<kit::HttpOperation> operation) { m_operation = std::move(operation); }
    double hudHideDelay() const { return m_hudHideDelay; }
    void setHudHideDelay(double seconds) { m_hudHideDelay = seconds; }
    const Completion& hideDelayCompletion() const { return m_hideDelayCompletion; }
    // Made with the first spinner HUD and kept.
    const std::shared_ptr<CircleProgressView>& circleProgressView() const { return m_circleProgressView; }

    // Enables or disables the screen's view and its right bar button together.
    virtual void userInteractionEnabled(bool);
    // Pops the screen, animated. The sender is the back button, or none for the swipe.
    virtual void navigationBackAction(kit::Control* sender);
    // A right swipe goes back; other directions do nothing.
    virtual void hadleSwipe(kit::SwipeGestureRecognizer*);

protected:
    // Observes a notification until the screen goes away; the handler may use the screen freely.
    void observeNotification(std::string name, kit::NotificationCenter::Handler);
    // Observes a notification while the screen is visible, for the observations of an
    // appear/disappear pair: one made as the screen appears (viewWillAppear) ends as it begins to
    // disappear (viewWillDisappear); one made once it has appeared (viewDidAppear) ends once it has
    // disappeared (viewDidDisappear). The next appearance makes them again.
    void observeWhileVisible(std::string name, kit::NotificationCenter::Handler);
    // Observes a notification while the screen is hidden: made as it begins to disappear
    // (viewWillDisappear), it ends as it begins to appear again (viewWillAppear). A list that must
    // follow changes made elsewhere, but not its own, observes this way.
    void observeWhileHidden(std::string name, kit::NotificationCenter::Handler);
    // The screen as a shared object of its own class.
    template<typename T>
    std::shared_ptr<T> sharedAs()
    {
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }

private:
    // The view the HUD lives in: the screen's view, or its superview when the view is a scroll view
    // (whose subviews would scroll with the content).
    kit::View* hudContainer();
    kit::Rect hudFrameIn(kit::View* container);

    bool m_isHUDTapToHide = false;
    std::shared_ptr<kit::ProgressHud> m_hud;
    std::shared_ptr<kit::HttpOperation> m_operation;
    double m_hudHideDelay = 2.0;
    Completion m_hideDelayCompletion;
    std::shared_ptr<CircleProgressView> m_circleProgressView;
    std::string m_analyticsPageName;
    kit::Observations m_observations;
    // Made while appearing or before (end at will-disappear), and once appeared (end at did-disappear).
    kit::Observations m_observationsUntilWillDisappear;
    kit::Observations m_observationsUntilDidDisappear;
    // Made while hidden (end at will-appear).
    kit::Observations m_observationsUntilWillAppear;
};
