/*
 * Runs the screen on which a tip is filled in and posted. The form view holds the input; this
 * controller checks it, builds the request from it and shows the outcome. Two requests leave from
 * here, one asking whether the user may charge and one posting the tip, and the done button is
 * disabled while either is under way. The keyboard flag decides who sets the form's frame: the
 * layout pass while the keyboard is hidden, the keyboard handlers otherwise. Request callbacks
 * hold the screen weakly and do nothing once it is gone.
 */
#include "tips/SubmitRecommendViewController.h"

#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/net/HttpOperation.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResCanChargeRecommend.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResSubmitRecommend.h"
#include "service/requests/ReqCanChargeRecommend.h"
#include "service/requests/ReqSubmitRecommend.h"
#include "tips/InputPriceTableViewCell.h"
#include "tips/InputPriceView.h"
#include "tips/SubmitRecommendChargeView.h"
#include "tips/SubmitRecommendPanKouView.h"
#include "tips/SubmitRecommendReasonView.h"
#include "tips/SubmitRecommendTipsView.h"
#include "tips/SubmitRecommendView.h"
#include "ui/ColorAdditional.h"
#include "ui/NavigationBarButton.h"
#include "ui/UIPlaceHolderTextView.h"
#include "ui/ViewPosition.h"
#include "ui/WebViewController.h"

#include <algorithm>

namespace {

constexpr kit::Rect DoneButtonFrame { 0, 0, 50, 44 };
constexpr int64_t LeastCoins = 10;
constexpr const char* SubmitRecommendTitleKey = "submit_recommend";
constexpr const char* DoneKey = "fabu";
constexpr const char* SubmitRecommendRulesKey = "recommend_rules";
constexpr const char* NoSideKey = "recommend_empty_tips_1";
constexpr const char* StakeTooLowKey = "recommend_empty_tips_2";
constexpr const char* PriceTooLowKey = "recommend_empty_tips_3";
constexpr const char* PriceOverStakeKey = "recommend_empty_tips_4";
constexpr const char* OddsMovedKey = "JINGCAI_DATA_CHANGED";
constexpr const char* PostedKey = "submit_success1";
constexpr const char* NotAllowedKey = "SHOUFEI_NOT_ALLOWED";

// The pointer form of any_cast gives null for a value of another type, so a notification without a
// bool reads as false instead of throwing.
bool boolOf(const kit::Notification& notification)
{
    const bool* value = std::any_cast<bool>(&notification.userInfo);
    return value && *value;
}

}

SubmitRecommendViewController::SubmitRecommendViewController() = default;
SubmitRecommendViewController::~SubmitRecommendViewController() = default;

void SubmitRecommendViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    m_isYaZhuFinish = false;
    m_isChargeFinish = true;
    setTitle(kit::localizedString(SubmitRecommendTitleKey));
    view()->setBackgroundColor(ColorAdditional::backgroundGrayColor());

    auto self = sharedAs<SubmitRecommendViewController>();
    m_submitRecommendView = std::make_shared<SubmitRecommendView>(view()->bounds());
    // The match held at this moment goes in, even when it is null; sendRecommend then sends no
    // race id.
    m_submitRecommendView->setRaceDetailData(m_raceDetailData);
    view()->addSubview(m_submitRecommendView);

    auto background = std::make_shared<kit::TapGestureRecognizer>();
    background->addTarget(self, KIT_ACTION(&SubmitRecommendViewController::didBgClick));
    m_submitRecommendView->addGestureRecognizer(background);
    m_submitRecommendView->setUserInteractionEnabled(true);
    auto rules = std::make_shared<kit::TapGestureRecognizer>();
    rules->addTarget(self, KIT_ACTION(&SubmitRecommendViewController::didRulesClick));
    auto& rulesRow = m_submitRecommendView->tipsView().contentView();
    rulesRow.addGestureRecognizer(rules);
    rulesRow.setUserInteractionEnabled(true);

    // The address serves only for comparison with the sender, so a notification from another
    // form's chooser does not change this screen's state. The same holds for the charge section
    // below.
    const void* chooser = &m_submitRecommendView->panKouView();
    observeNotification(NotificationIsYaZhuFinish, [this, chooser](const kit::Notification& n) {
        if (n.object == chooser)
            m_isYaZhuFinish = boolOf(n);
    });
    const void* charge = &m_submitRecommendView->chargeView();
    observeNotification(NotificationIsChargeFinish, [this, charge](const kit::Notification& n) {
        if (n.object == charge)
            m_isChargeFinish = boolOf(n);
    });
    // This has to be true before the first layout pass, or viewDidLayoutSubviews would leave the
    // form's frame alone.
    m_keyboardHidden = true;

    m_doneButton = std::make_shared<NavigationBarButton>(DoneButtonFrame);
    m_doneButton->setPostion(1);
    m_doneButton->setTitle(kit::localizedString(DoneKey), kit::ControlStateNormal);
    m_doneButton->addTarget(self, KIT_ACTION(&SubmitRecommendViewController::doneButtonClick), kit::ControlEventTouchUpInside);
    auto item = std::make_shared<kit::BarButtonItem>(m_doneButton);
    item->setEnabled(true);
    navigationItem().setRightBarButtonItem(item);

    m_submitRecommendView->chargeView().setSwitchCellDelegate(std::static_pointer_cast<SettingSwitchTableViewCelllDelegate>(self));
}

void SubmitRecommendViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    // A keyboard that went down while the form was away (its field left the window) is not
    // heard of here: the form takes its whole height back.
    if (!m_keyboardHidden && !kit::Keyboard::isShown()) {
        m_keyboardHidden = true;
        // The layout pass that follows sees the flag set and gives the form the full bounds again.
        view()->setNeedsLayout();
    }
    observeWhileVisible(kit::KeyboardWillShowNotification, [this](const kit::Notification& n) { keyboardWillShow(n); });
    observeWhileVisible(kit::KeyboardWillHideNotification, [this](const kit::Notification& n) { keyboardWillHide(n); });
    // Going from a coin field to the reason keeps the keyboard up, so no keyboard notice comes:
    // the reason's own beginning of editing brings the form's bottom into sight then.
    observeWhileVisible(kit::TextViewTextDidBeginEditingNotification, [this](const kit::Notification& n) {
        if (!m_keyboardHidden && n.object == &m_submitRecommendView->reasonView().textView())
            scrollToBottom(m_submitRecommendView->frame().height());
    });
}

// Scrolls so that the content's end meets the lower edge of the visible part. Content of 900
// points with 500 visible gives an offset of 400; content of 400 gives 0, since the difference is
// not allowed below zero.
void SubmitRecommendViewController::scrollToBottom(double visibleHeight)
{
    auto& form = *m_submitRecommendView;
    form.setContentOffset({ 0, std::max(0.0, form.contentSize().height - visibleHeight) }, true);
}

void SubmitRecommendViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    // While the keyboard is up the form keeps the shortened frame from keyboardWillShow; setting
    // the bounds here would push its lower part behind the keyboard. The null check covers a
    // layout pass before viewDidLoad has made the form.
    if (m_keyboardHidden && m_submitRecommendView) {
        m_submitRecommendView->setFrame(view()->bounds());
        layoutForm();
    }
}

// Lays the form out at once instead of at the next pass, so its content size is up to date when
// the call returns. It is needed after a change that can alter a section's height, such as free to
// charged.
void SubmitRecommendViewController::layoutForm()
{
    m_submitRecommendView->setNeedsLayout();
    m_submitRecommendView->layoutIfNeeded();
}

void SubmitRecommendViewController::userInteractionEnabled(bool enabled)
{
    view()->setUserInteractionEnabled(enabled);
}

void SubmitRecommendViewController::setDoneEnabled(bool enabled)
{
    // The bar item is what gets switched when there is one; the button itself is the fallback.
    if (const auto& item = navigationItem().rightBarButtonItem())
        item->setEnabled(enabled);
    else if (m_doneButton)
        m_doneButton->setEnabled(enabled);
}

void SubmitRecommendViewController::didRulesClick(kit::GestureRecognizer*)
{
    auto* navigation = navigationController();
    auto browser = WebViewController::initWithURL(WebViewController::rulesPageURL());
    if (!navigation || !browser)
        return;
    browser->setTitle(kit::localizedString(SubmitRecommendRulesKey));
    navigation->pushViewController(browser, true);
}

void SubmitRecommendViewController::didBgClick(kit::GestureRecognizer*)
{
    view()->endEditing(true);
}

void SubmitRecommendViewController::doneButtonClick(kit::Control*)
{
    // Editing ends before the fields are read, so the form is checked and sent with the keyboard
    // on its way down.
    view()->endEditing(true);
    sendRecommend();
}

void SubmitRecommendViewController::sendRecommend()
{
    auto& form = *m_submitRecommendView;
    const auto& chooser = form.panKouView();
    const auto& charge = form.chargeView();
    const std::string stakeText = chooser.stakeText();
    const std::string priceText = charge.priceText();
    const bool charged = !charge.isFree();

    // The checks, in order; the first that fails tells the user and nothing is sent.
    const int64_t stake = InputPriceView::integerValue(stakeText);
    const int64_t price = InputPriceView::integerValue(priceText);
    const char* refusal = nullptr;
    // A market without a side is refused too. For a charged tip with a stake of 100, a price of 5
    // is too low, 150 is over the stake, and 100 still passes because the price may equal the
    // stake. A free tip skips both price checks.
    if (!chooser.type() || !chooser.yazhu())
        refusal = NoSideKey;
    else if (stake < LeastCoins)
        refusal = StakeTooLowKey;
    else if (charged && price < LeastCoins)
        refusal = PriceTooLowKey;
    else if (charged && price > stake)
        refusal = PriceOverStakeKey;
    if (refusal) {
        sharedHudWithErrorText(kit::localizedString(refusal), {});
        // The done button has not been disabled yet, so the user can correct the form and press it
        // again.
        return;
    }

    auto request = std::make_shared<ReqSubmitRecommend>();
    request->setRaceId(m_raceDetailData ? m_raceDetailData->id() : std::nullopt);
    request->setType(chooser.type());
    // The line may be none here, as it is for 1X2; the checks above ask only for a market and a
    // side.
    request->setPankouData(chooser.pankouData());
    request->setSpData(chooser.spData());
    request->setYazhu(chooser.yazhu());
    // The coins go out as the typed text; the parsed numbers serve only the checks.
    request->setYazhuCoin(stakeText);
    request->setIsChargeFree(!charged);
    // The price is set only for a charged tip and the reason only when there is one; otherwise the
    // request's fields are left untouched.
    if (charged)
        request->setChargeCoin(priceText);
    const std::string& reason = form.reasonView().textView().text();
    if (!reason.empty())
        request->setReason(reason);

    // Keeps a second press from posting the tip twice. Moved odds and a failure enable the button
    // again; after a posted tip it stays disabled, since the screen is about to close.
    setDoneEnabled(false);
    // What follows a posted tip (the session, the tips lists) is the request's (ReqSubmitRecommend),
    // also when the user has left the form meanwhile; the form only shows how it went.
    std::weak_ptr<SubmitRecommendViewController> weakSelf = sharedAs<SubmitRecommendViewController>();
    auto operation = request->request(
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResSubmitRecommend>& answer) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // An answer carrying an odds record means the tip was not accepted at the odds sent,
            // so this case comes before the success message and returns without it.
            if (answer && answer->hasRaceStart()) {
                // The odds moved: the form takes the new odds and the user chooses a side again.
                self->sharedHudWithErrorText(kit::localizedString(OddsMovedKey), {});
                if (self->m_raceDetailData)
                    self->m_raceDetailData->setRaceStart(answer->raceStart());
                // Handing over the same match again is deliberate: it makes the chooser read the
                // new record and clear the side, while the typed stake stays. The user cannot post
                // at the new odds without choosing again.
                self->m_submitRecommendView->panKouView().setRaceDetailData(self->m_raceDetailData);
                self->layoutForm();
                self->setDoneEnabled(true);
                return;
            }
            // Going back is left to the message's callback, which locks the weak pointer anew
            // because the screen may have gone since the answer came.
            self->sharedHudWithErrorText(kit::localizedString(PostedKey), [weakSelf] {
                if (auto screen = weakSelf.lock())
                    screen->navigationBackAction(nullptr);
            });
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // The typed input is left as it is, so the user can try again after a failure.
            self->setDoneEnabled(true);
            self->sharedHudWithError(outcome, {});
        });
    sharedHudWithOperation(operation);
}

// Turning the switch on only asks the service, and the section becomes charged once the answer
// allows it. Turning it off needs no permission and takes effect at once.
void SubmitRecommendViewController::settingSwitchTableViewCellSwitchButtonClicked(SettingSwitchTableViewCell& cell)
{
    auto& toggle = cell.switchButton();
    if (toggle.isOn()) {
        view()->endEditing(true);
        checkCharge(toggle);
        return;
    }
    m_submitRecommendView->chargeView().setIsFree(true);
    layoutForm();
    m_isChargeFinish = true;
}

void SubmitRecommendViewController::checkCharge(kit::Switch& toggle)
{
    m_isChargeFinish = false;
    // Until the service answers, the switch shows a price the tip does not have: no tip goes out
    // meanwhile.
    setDoneEnabled(false);
    std::weak_ptr<SubmitRecommendViewController> weakSelf = sharedAs<SubmitRecommendViewController>();
    // The switch belongs to a cell, so it is held weakly and may be gone when the answer comes;
    // the callbacks check for that.
    std::weak_ptr<kit::Switch> weakSwitch = std::static_pointer_cast<kit::Switch>(toggle.shared_from_this());
    auto request = std::make_shared<ReqCanChargeRecommend>();
    auto operation = request->request(
        [weakSelf, weakSwitch](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResCanChargeRecommend>& answer) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // Done before the answer is looked at, so that both the allowed and the refused path
            // leave the button enabled.
            self->setDoneEnabled(true);
            auto shownSwitch = weakSwitch.lock();
            // A missing answer counts as a refusal.
            if (answer && answer->canShoufei()) {
                self->hideHud();
                // The switch is read again because it may have been turned off while the request
                // ran. The section follows its present state: permission given but switch off
                // leaves the tip free, and a switch that is gone counts as off.
                const bool on = shownSwitch && shownSwitch->isOn();
                auto& charge = self->m_submitRecommendView->chargeView();
                charge.setIsFree(!on);
                self->layoutForm();
                self->m_isChargeFinish = on ? InputPriceView::integerValue(charge.priceText()) >= LeastCoins : true;
                return;
            }
            self->m_isChargeFinish = true;
            // Only the switch goes back; this request has not made the section charged, so there
            // is nothing to undo there.
            if (shownSwitch)
                shownSwitch->setOn(false, true);
            self->sharedHudWithErrorText(kit::localizedString(NotAllowedKey), {});
        },
        [weakSelf, weakSwitch](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->setDoneEnabled(true);
            // A failed request settles nothing about charging, so the switch returns to off, in
            // line with the section, which is still free.
            if (auto shownSwitch = weakSwitch.lock())
                shownSwitch->setOn(false, true);
            self->sharedHudWithError(outcome, {});
            self->m_isChargeFinish = true;
        });
    sharedHudWithOperation(operation);
}

// Shortens the form to the part of the screen above the keyboard. The flag is cleared first, so
// that a layout pass from here on does not restore the full frame.
void SubmitRecommendViewController::keyboardWillShow(const kit::Notification& notification)
{
    m_keyboardHidden = false;
    auto info = kit::Keyboard::info(notification).value_or(kit::KeyboardInfo {});
    // Down to the keyboard's top, never past the screen's own bottom (a keyboard that takes no
    // room on the screen leaves the form whole).
    const double top = std::min(view()->convertRectFrom(info.frameEnd, nullptr).y(), view()->bounds().height());
    auto form = m_submitRecommendView;
    // The block holds its own shared pointer to the form, which keeps the form alive for as long
    // as the block exists.
    kit::View::animate(info.animationDuration, [form, top] { ViewPosition::resizeToHeight(*form, top); });
    // The reason is the last section, so it is the one the keyboard would cover; the new height is
    // passed in to reckon the offset for the shortened form.
    if (form->reasonView().textView().isFirstResponder())
        scrollToBottom(top);
}

void SubmitRecommendViewController::keyboardWillHide(const kit::Notification& notification)
{
    // A hide notice without a keyboard known to be up changes nothing, so the scroll position is
    // left alone.
    if (m_keyboardHidden)
        return;
    m_keyboardHidden = true;
    auto info = kit::Keyboard::info(notification).value_or(kit::KeyboardInfo {});
    auto form = m_submitRecommendView;
    auto bounds = view()->bounds();
    kit::View::animate(info.animationDuration, [form, bounds] {
        form->setFrame(bounds);
        // What was scrolled into sight above the keyboard comes back down: no empty band stays
        // below the form.
        const double bottom = std::max(0.0, form->contentSize().height - bounds.height());
        // Content of 900 points in bounds of 700 allows an offset of at most 200: an offset of 422
        // comes back to 200, while 150 stays where the user left it.
        if (form->contentOffset().y > bottom)
            form->setContentOffset({ 0, bottom });
    });
}
