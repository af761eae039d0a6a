#pragma once

#include "kit/base/Observations.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>

namespace kit {
class GestureRecognizer;
class TapGestureRecognizer;
struct Notification;
}

// The base of every popup: a view over the whole key window (or over one given view) holding a
// dimming glass and a content panel that the subclass fills and places (contentFrame). A present
// slides the panel up from the bottom edge into its place while the glass fades in (0.25 s on the
// run loop's clock); a dismissal does the reverse and then takes the popup off its superview.
// The popup also closes on a tap on the glass outside the panel (only while isTapToDismiss) and by
// itself, shown or not, when the session ends ("kNotificationLogout"); LoginView-like popups
// override handeNotification to stay open.
//
// Lifetime: popups are made with std::make_shared (a present adds the popup's own shared pointer
// to its host). While shown the popup is held by the view it was added to; the animations'
// completions hold it until they have run. An owner that dismisses it later keeps its own strong reference.
// The logout observation lives exactly as long as the popup. Main thread only.
class BasePresentView : public kit::View {
public:
    using Handler = std::function<void()>;

    // Frame = the key window's bounds at this moment (empty without a key window).
    BasePresentView();
    explicit BasePresentView(const kit::Rect& frame);
    ~BasePresentView() override;

    bool isPresented() const { return m_isPresented; }
    bool isTapToDismiss() const { return m_isTapToDismiss; }
    void setIsTapToDismiss(bool tapToDismiss) { m_isTapToDismiss = tapToDismiss; }
    // Runs once after the popup has left the screen at the end of a dismissal, then is cleared.
    const Handler& dismissCompeltion() const { return m_dismissCompeltion; }
    void setDismissCompeltion(Handler handler) { m_dismissCompeltion = std::move(handler); }
    kit::View& glassColorView() const { return *m_glassColorView; }
    kit::View& contentView() const { return *m_contentView; }
    kit::TapGestureRecognizer& tapToDismissGestures() const { return *m_tapToDismissGestures; }

    // Present in the key window.
    void presentAnimated(bool animated, Handler completion = {});
    // Present over the given view, taking its bounds.
    void presentAnimated(bool animated, Handler completion, kit::View& inView);
    // Present in the key window; `animation` runs inside the present animation.
    void presentAnimated(bool animated, Handler animation, Handler completion);
    // The full form every other present reaches; a null view means the key window. The completion
    // runs when the animation ends, finished or cut short (at once when not animated).
    virtual void presentAnimated(bool animated, Handler animation, Handler completion, kit::View* inView);

    void dismissAnimated(bool animated, Handler completion = {});
    // The full form. Replacements keep the contract: isPresented false at the start, removal from
    // the superview at the end, then the one-shot dismissCompeltion.
    virtual void dismissAnimated(bool animated, Handler animation, Handler completion);

    void layoutSubviews() override;
    // The panel's frame in the popup: 200 x 200 centred.
    virtual kit::Rect contentFrame() const;
    // "kNotificationLogout": dismiss animated, whether or not the popup is shown.
    virtual void handeNotification(const kit::Notification&);

    // Lets the popup's own tap begin only outside the panel and while isTapToDismiss.
    bool gestureRecognizerShouldBegin(kit::GestureRecognizer&) override;
    void handleGestures(kit::GestureRecognizer*);

protected:
    // Puts the popup on screen with the panel just below the bottom edge.
    virtual void preparePresent(kit::View* inView);
    void setIsPresented(bool presented) { m_isPresented = presented; }
    // The end of every dismissal: off the superview, then the one-shot handler.
    void finishDismissal();

private:
    void initializator();

    bool m_isTapToDismiss = false;
    bool m_isPresented = false;
    Handler m_dismissCompeltion;
    std::shared_ptr<kit::View> m_glassColorView;
    std::shared_ptr<kit::View> m_contentView;
    std::shared_ptr<kit::TapGestureRecognizer> m_tapToDismissGestures;
    // Last, so that they end first: no handler sees a popup being destroyed.
    kit::Observations m_observations;
};
