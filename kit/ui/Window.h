#pragma once

#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace kit {

// The root of a view tree on screen. The key window is the one popups and notices go into. A
// window lays out its tree once after the run-loop task that marked a view (as the platform does
// before drawing). Main thread.
class Window : public View {
public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // The key window, if one is alive.
    static std::shared_ptr<Window> keyWindow();
    // The key window's bounds; empty when there is none.
    static Rect keyWindowBounds();

    // The screen that fills the window: its view becomes the window's bottom subview, as large as
    // the window (views added later lie above it).
    const std::shared_ptr<ViewController>& rootViewController() const { return m_rootViewController; }
    void setRootViewController(std::shared_ptr<ViewController>);
    void layoutSubviews() override;

    // Posts one layout pass of the tree to the main run loop, unless one is pending.
    void scheduleLayoutPass();

    // One finger on the screen, at points in window coordinates, as the device reports it. The
    // window lays itself out, hit-tests at touch-down, feeds the touch to the gesture recognizers
    // of the hit view and its superviews and then to the hit view. A recognizer that recognizes
    // wins over the others and cancels the view's touch (if it cancels touches in view). A tap
    // recognizer of a superview does not see touches on an enabled control or an editable text
    // view, so a button's own action wins over it and a tap anywhere in a text view starts editing. Touches down within 0.35 s and 10 points of the last lift-off count as
    // repeated taps.
    void sendTouchBegan(Point);
    void sendTouchMoved(Point);
    void sendTouchEnded(Point);
    void sendTouchCancelled();
    // A finger's tap at the centre of the view, through its window, after a layout pass: touch
    // delivery, gestures and controls as for a real tap. Whether the touch landed on the view or
    // one inside it; false, and no touch, for a view in no window.
    static bool tapCentreOf(View&);
    bool isTracking() const { return m_active.has_value(); }

    // The control last used: the one a touch last went down on (the innermost view under the
    // finger that takes its own taps: an enabled control, an editable text view), or the text input
    // that last took the keyboard, whichever came later. Tab goes on from it
    // (KeyInput::moveToNextInput). Held weakly: none once it has died.
    std::shared_ptr<View> lastUsedControl() const { return m_lastUsedControl.lock(); }
    void setLastUsedControl(View*);

private:
    struct ActiveTouch {
        std::shared_ptr<Touch> touch;
        std::shared_ptr<View> view;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        std::shared_ptr<GestureRecognizer> winner;
        bool viewCancelled = false;
    };
    // Feeds the recognizers one phase, then settles who won.
    void feedRecognizers(void (GestureRecognizer::*phase)(const TouchSet&, const Event*), const TouchSet&, const Event&);
    void deliverPhase(Touch::Phase, Point, void (GestureRecognizer::*toRecognizer)(const TouchSet&, const Event*), void (View::*toView)(const TouchSet&, const Event*));
    void finishTouch();

    bool m_layoutPassPending = false;
    std::shared_ptr<ViewController> m_rootViewController;
    std::optional<ActiveTouch> m_active;
    double m_lastLiftTime = -1;
    Point m_lastLiftPoint;
    int m_lastTapCount = 0;
    std::weak_ptr<View> m_lastUsedControl;
};

}
