/*
 * Shows, reuses and hides one progress HUD for a screen and blocks the screen's touches meanwhile.
 * The forms that show a HUD end in sharedHudWithMode, which makes the HUD or resets the one still
 * held; error texts then loosen the touch block so that a tap can hide them. Hiding is
 * asynchronous: hideHud starts the animation, and hudWasHidden later unblocks the screen, drops
 * the HUD and runs the stored completion. The appearance overrides empty the notification bags at
 * the matching moments, so subclasses must call the base versions.
 */
#include "ui/BaseHudViewController.h"

#include "kit/base/RunLoop.h"
#include "kit/net/HttpOperation.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "ui/CircleProgressView.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/NavigationBarButton.h"

namespace {

constexpr const char* HideHudName = "hideHud";
// Texts longer than this go to the HUD's details line.
constexpr size_t MainLabelLimit = 15;

// The length of a text in UTF-16 units, as the platform counts characters.
size_t characterCount(const std::string& text)
{
    // Walks the UTF-8 bytes and skips continuation bytes (10xxxxxx), so a sequence counts once, at
    // its lead byte. A lead byte from 0xF0 up starts a four-byte sequence, which UTF-16 stores as
    // a surrogate pair: "é" adds 1, an emoji outside the basic plane adds 2.
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80)
            continue;
        count += c >= 0xF0 ? 2 : 1;
    }
    return count;
}

}

BaseHudViewController::BaseHudViewController() = default;

BaseHudViewController::~BaseHudViewController()
{
    // Callers receive shared pointers to the HUD, so it can outlive the screen; its delegate is
    // cleared before it is taken off.
    if (m_hud) {
        m_hud->setDelegate({});
        m_hud->removeFromSuperview();
    }
    // Requests are keyed by this object's address; without a name the call is not limited to the
    // delayed hide.
    kit::RunLoop::main().cancelPreviousPerformRequests(this);
    // Before the members go: no handler of this screen runs from here on.
    m_observations.removeAll();
    m_observationsUntilWillDisappear.removeAll();
    m_observationsUntilDidDisappear.removeAll();
    m_observationsUntilWillAppear.removeAll();
}

void BaseHudViewController::observeNotification(std::string name, kit::NotificationCenter::Handler handler)
{
    m_observations.observe(std::move(name), std::move(handler));
}

void BaseHudViewController::observeWhileVisible(std::string name, kit::NotificationCenter::Handler handler)
{
    // The current state picks the bag: in viewWillAppear the screen has not yet appeared, so the
    // observation ends at will-disappear; from viewDidAppear on it lasts until did-disappear.
    auto& bag = appearanceState() == AppearanceState::Appeared ? m_observationsUntilDidDisappear : m_observationsUntilWillDisappear;
    bag.observe(std::move(name), std::move(handler));
}

void BaseHudViewController::observeWhileHidden(std::string name, kit::NotificationCenter::Handler handler)
{
    m_observationsUntilWillAppear.observe(std::move(name), std::move(handler));
}

void BaseHudViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // Ended after the base call and before the analytics page begins, so observations made while
    // hidden do not overlap the visible period.
    m_observationsUntilWillAppear.removeAll();
    if (!m_analyticsPageName.empty())
        kit::AnalyticsReporter::shared().beginPage(m_analyticsPageName);
}

void BaseHudViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    m_observationsUntilWillDisappear.removeAll();
    if (!m_analyticsPageName.empty())
        kit::AnalyticsReporter::shared().endPage(m_analyticsPageName);
}

void BaseHudViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    m_observationsUntilDidDisappear.removeAll();
}

void BaseHudViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(kit::RectEdgeNone);
    // Overwrites a delay set before the view loaded; a subclass that wants another delay sets it
    // after calling this method.
    m_hudHideDelay = 2.0;
    auto* navigation = navigationController();
    // The root screen sees a stack of 1 and gets neither button nor swipe; a screen pushed onto it
    // sees 2 and gets both.
    if (!navigation || navigation->viewControllers().size() < 2)
        return;
    // Null when the screen is not owned by a shared pointer; the targets below need one, so the
    // screen then goes without them.
    auto self = sharedAs<BaseHudViewController>();
    if (!self)
        return;
    auto back = std::make_shared<NavigationBarButton>(kit::Rect { 0, 0, 9, 15 });
    back->setPostion(0);
    back->setImage(kit::Image::imageNamed("back_normal"), kit::ControlStateNormal);
    back->setImage(kit::Image::imageNamed("back_click"), kit::ControlStateHighlighted);
    back->addTarget(self, KIT_ACTION(&BaseHudViewController::navigationBackAction), kit::ControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<kit::BarButtonItem>(back));

    auto swipe = std::make_shared<kit::SwipeGestureRecognizer>();
    swipe->setDirection(kit::SwipeDirectionRight);
    swipe->addTarget(self, KIT_ACTION(&BaseHudViewController::hadleSwipe));
    view()->addGestureRecognizer(swipe);
}

void BaseHudViewController::navigationBackAction(kit::Control*)
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void BaseHudViewController::hadleSwipe(kit::SwipeGestureRecognizer* swipe)
{
    // The direction is a bit mask, so it is tested with &. Going through the virtual
    // navigationBackAction lets one override govern both the button and the swipe.
    if (swipe && (swipe->direction() & kit::SwipeDirectionRight))
        navigationBackAction(nullptr);
}

void BaseHudViewController::userInteractionEnabled(bool enabled)
{
    view()->setUserInteractionEnabled(enabled);
    if (const auto& right = navigationItem().rightBarButtonItem())
        right->setEnabled(enabled);
}

kit::View* BaseHudViewController::hudContainer()
{
    kit::View* view = this->view().get();
    // A scroll view that has no superview yet falls through and holds the HUD itself.
    if (dynamic_cast<kit::ScrollView*>(view) && view->superview())
        return view->superview();
    return view;
}

kit::Rect BaseHudViewController::hudFrameIn(kit::View* container)
{
    // Over the screen's own area, also when the HUD lives in the superview.
    const auto& view = this->view();
    // Bounds are in the view's own coordinates, the frame in its superview's. For an unscrolled
    // view framed at (0, 64, 320, 416), the HUD gets (0, 0, 320, 416) inside it and (0, 64, 320,
    // 416) beside it.
    return container == view.get() ? view->bounds() : view->frame();
}

std::shared_ptr<kit::ProgressHud> BaseHudViewController::sharedHudWithMode(kit::ProgressHudMode mode)
{
    bool made = false;
    kit::View* container = hudContainer();
    // A HUD still held is reused, so the steps after this block must reset whatever an earlier use
    // left on it.
    if (!m_hud) {
        m_hud = std::make_shared<kit::ProgressHud>(hudFrameIn(container));
        m_hud->label().setFont(FontAdditional::defaultFontWithSize(16));
        m_hud->label().setTextColor(kit::Color::whiteColor());
        m_hud->detailsLabel().setFont(FontAdditional::defaultFontWithSize(16));
        m_hud->detailsLabel().setTextColor(kit::Color::whiteColor());
        m_hud->setColor(ColorAdditional::textBlackColor());
        m_hud->setAnimationType(kit::ProgressHudAnimation::Zoom);
        m_hud->setDelegate(sharedAs<BaseHudViewController>());
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        if (auto self = sharedAs<BaseHudViewController>())
            tap->addTarget(self, KIT_ACTION(&BaseHudViewController::handleHudHideGesture));
        m_hud->addGestureRecognizer(tap);
        container->addSubview(m_hud);
        made = true;
    }
    // The screen may have been resized since the HUD was made, so the frame is taken again,
    // relative to the view that actually holds it.
    if (m_hud->superview())
        m_hud->setFrame(hudFrameIn(m_hud->superview()));
    // A hide scheduled for the previous content would otherwise cut the new one short. The stored
    // completion is kept and runs when this HUD is hidden.
    kit::RunLoop::main().cancelPreviousPerformRequests(this, HideHudName);
    m_hud->setLabelText(std::nullopt);
    m_hud->setDetailsLabelText(std::nullopt);
    if (mode == kit::ProgressHudMode::Indeterminate) {
        m_hud->setMode(kit::ProgressHudMode::CustomView);
        if (!m_circleProgressView) {
            m_circleProgressView = std::make_shared<CircleProgressView>(kit::Rect { 0, 0, 50, 50 });
            m_circleProgressView->setColor(kit::Color::whiteColor());
        }
        // The ring outlives the HUDs and may still be running from an earlier one, so it is
        // stopped before it starts again.
        m_circleProgressView->stopAnimating();
        m_circleProgressView->startAnimating();
        m_hud->setMargin(0);
        m_hud->setYOffset(-32);
        m_hud->setCustomView(m_circleProgressView);
    } else {
        m_hud->setMode(mode);
    }
    if (kit::View* holder = m_hud->superview())
        holder->bringSubviewToFront(m_hud.get());
    m_hud->show(made);
    // The order matters: this disables the view and the right bar button, and a text HUD later
    // calls setIsHUDTapToHide(true), which gives touches back to the view but leaves the button
    // disabled until hudWasHidden.
    userInteractionEnabled(false);
    setIsHUDTapToHide(false);
    return m_hud;
}

std::shared_ptr<kit::ProgressHud> BaseHudViewController::sharedHudWithOperation(std::shared_ptr<kit::HttpOperation> operation)
{
    // Replaces the previous operation without cancelling it here; hiding the HUD does not empty
    // the slot either.
    m_operation = std::move(operation);
    return sharedHudWithMode(kit::ProgressHudMode::Indeterminate);
}

std::shared_ptr<kit::ProgressHud> BaseHudViewController::sharedHudWithErrorText(const std::optional<std::string>& text)
{
    // Testing isViewLoaded first keeps viewIfLoaded from being dereferenced when there is no view.
    if (!isViewLoaded() || !viewIfLoaded()->window() || !text)
        return nullptr;
    auto hud = sharedHudWithMode(kit::ProgressHudMode::Text);
    hud->setMargin(10);
    // Exactly 15 units still fit the main label and 16 go to the details line; eight emoji of two
    // units each already count as 16.
    if (characterCount(*text) > MainLabelLimit)
        hud->setDetailsLabelText(*text);
    else
        hud->setLabelText(*text);
    // Must follow sharedHudWithMode, which has just switched tap-to-hide off.
    setIsHUDTapToHide(true);
    return hud;
}

std::shared_ptr<kit::ProgressHud> BaseHudViewController::sharedHudWithErrorText(const std::optional<std::string>& text, Completion completion)
{
    auto hud = sharedHudWithErrorText(text);
    // Also when nothing shows: the delayed hide then finds no HUD and runs the completion.
    hideHudDelayWithCompletion(std::move(completion));
    return hud;
}

std::shared_ptr<kit::ProgressHud> BaseHudViewController::sharedHudWithError(const RequestOutcome& outcome)
{
    if (!outcome.isFailure() || !isViewLoaded() || !viewIfLoaded()->window())
        return nullptr;
    return sharedHudWithErrorText(outcome.message());
}

std::shared_ptr<kit::ProgressHud> BaseHudViewController::sharedHudWithError(const RequestOutcome& outcome, Completion completion)
{
    // A null result leaves an earlier spinner on screen; the delayed hide below is what takes it
    // away.
    auto hud = sharedHudWithError(outcome);
    hideHudDelayWithCompletion(std::move(completion));
    return hud;
}

void BaseHudViewController::hideHud()
{
    if (m_circleProgressView)
        m_circleProgressView->stopAnimating();
    if (m_hud) {
        // The completion is not run here: hudWasHidden runs it once the HUD has gone.
        m_hud->hide(true);
        return;
    }
    // Nothing to hide: the completion the hide was waiting for runs now.
    if (auto completion = std::exchange(m_hideDelayCompletion, nullptr))
        completion();
}

void BaseHudViewController::hideHudDelayWithCompletion(Completion completion)
{
    // A completion already stored is discarded without running. With a delay of 2 s, calls at 0 s
    // and 1 s give one hide at 3 s, and it runs the second completion.
    m_hideDelayCompletion = std::move(completion);
    auto& loop = kit::RunLoop::main();
    loop.cancelPreviousPerformRequests(this, HideHudName);
    // Holds the screen weakly (the destructor also cancels it).
    std::weak_ptr<BaseHudViewController> weakSelf = sharedAs<BaseHudViewController>();
    loop.performAfterDelay(this, HideHudName, m_hudHideDelay, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->hideHud();
    });
}

void BaseHudViewController::setIsHUDTapToHide(bool tapToHide)
{
    m_isHUDTapToHide = tapToHide;
    if (m_hud) {
        m_hud->setExclusiveTouch(tapToHide);
        m_hud->setUserInteractionEnabled(tapToHide);
    }
    // The HUD may be a subview of this view, and a disabled view passes no touches to its
    // subviews, so the view must be enabled for the tap to arrive.
    view()->setUserInteractionEnabled(tapToHide);
}

void BaseHudViewController::handleHudHideGesture(kit::TapGestureRecognizer*)
{
    // The delayed hide stays scheduled after a tap; if it finds the HUD gone and the completion
    // already taken, it does nothing.
    if (m_isHUDTapToHide && m_hud)
        m_hud->hide(true);
}

void BaseHudViewController::hudWasHidden(kit::ProgressHud& hud)
{
    // The completion may drop the last outside reference to the screen, for example by popping it,
    // so the screen is held until this method returns.
    auto keep = sharedAs<BaseHudViewController>();
    userInteractionEnabled(true);
    hud.removeFromSuperview();
    if (&hud == m_hud.get())
        m_hud.reset();
    // The slot is emptied and m_hud reset before the call, so the completion can show a new HUD
    // and store its own completion without either being lost.
    if (auto completion = std::exchange(m_hideDelayCompletion, nullptr))
        completion();
}
