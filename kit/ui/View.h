#pragma once

#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Layer.h"
#include "kit/ui/Touch.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace kit {

class GestureRecognizer;
class ViewController;
class Window;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// A rectangle on screen laid out by explicit frames. Views own their subviews (shared pointers
// down); the superview is a non-owning back pointer that the superview clears when it lets go or
// dies, so a view may add subviews in its constructor. Layout is on demand: setNeedsLayout marks
// the view, and layoutIfNeeded (run by the window after the current run-loop task, before a
// touch is delivered, and before a dump) calls layoutSubviews top-down on every marked view.
// Main thread only.
class View : public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(const Rect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. The frame is in the superview's coordinates; the bounds are the view's own (their
    // origin shifts the content, as scrolling does). A change of size marks the view for layout.
    Rect frame() const { return m_layer->m_frame; }
    virtual void setFrame(const Rect&);
    Rect bounds() const { return m_layer->bounds(); }
    virtual void setBounds(const Rect&);
    Point center() const { return frame().center(); }
    void setCenter(Point);
    // Drawn by the renderer; hit testing and point conversion ignore it.
    AffineTransform transform() const { return m_layer->m_transform; }
    void setTransform(const AffineTransform&);

    // The tree.
    View* superview() const { return m_superview; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Adds on top of the other subviews, first taking the view from its old superview.
    void addSubview(std::shared_ptr<View>);
    void insertSubview(std::shared_ptr<View>, size_t index);
    void insertSubviewAbove(std::shared_ptr<View>, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View>, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View*);
    void sendSubviewToBack(const View*);
    bool isDescendantOfView(const View*) const;
    // This view or the first descendant (depth first, in subview order) with the tag.
    View* viewWithTag(long tag);
    // The window at the root of the tree; null while the view is not in one.
    Window* window() const;
    // Views are shared objects; null for one that no shared pointer holds.
    std::shared_ptr<View> sharedView() { return weak_from_this().lock(); }

    // Told of changes of the tree (after the change for "did").
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(Window* newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(View*);
    virtual void willRemoveSubview(View*);

    // Look.
    bool isHidden() const { return m_layer->m_hidden; }
    virtual void setHidden(bool);
    double alpha() const { return m_layer->m_opacity; }
    void setAlpha(double);
    const std::optional<Color>& backgroundColor() const { return m_layer->m_backgroundColor; }
    virtual void setBackgroundColor(std::optional<Color>);
    bool clipsToBounds() const { return m_layer->masksToBounds(); }
    void setClipsToBounds(bool clips) { m_layer->setMasksToBounds(clips); }
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool o) { m_opaque = o; }
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode m)
    {
        m_contentMode = m;
        m_layer->markChanged();
    }
    std::optional<Color> tintColor() const; // the nearest one set up the tree
    void setTintColor(std::optional<Color> c) { m_tintColor = c; }
    long tag() const { return m_tag; }
    void setTag(long t) { m_tag = t; }
    Layer& layer() const { return *m_layer; }
    const std::shared_ptr<Layer>& layerShared() const { return m_layer; }
    // Asks the renderer to draw the view again.
    void setNeedsDisplay()
    {
        ++m_displayGeneration;
        m_layer->markChanged();
    }
    unsigned long displayGeneration() const { return m_displayGeneration; }

    // Touch handling.
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    virtual void setUserInteractionEnabled(bool e) { m_userInteractionEnabled = e; }
    bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool e) { m_exclusiveTouch = e; }
    bool isMultipleTouchEnabled() const { return m_multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool e) { m_multipleTouchEnabled = e; }

    // Layout.
    virtual void layoutSubviews();
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Lays out this view, if marked, and then every marked view below it, top-down.
    void layoutIfNeeded();
    // The size the view wants within the given size; the current size unless a subclass knows better.
    virtual Size sizeThatFits(Size) const;
    // Sets the size to sizeThatFits(current size), keeping the origin.
    void sizeToFit();

    // Coordinates. A null view means the window's coordinates.
    Point convertPointTo(Point, const View* view) const;
    Point convertPointFrom(Point, const View* view) const;
    Rect convertRectTo(const Rect&, const View* view) const;
    Rect convertRectFrom(const Rect&, const View* view) const;

    // The deepest visible, interactive view under the point (in this view's coordinates) whose
    // pointInside holds along the way; null when none. Hidden views, views with alpha below 0.01
    // and views without user interaction are skipped with their subviews; subviews are tried front
    // to back, and subviews outside their superview's pointInside are never reached.
    virtual std::shared_ptr<View> hitTest(Point, const Event*);
    // Within the bounds; views with a larger touch area override it.
    virtual bool pointInside(Point, const Event*) const;

    // Raw touches, for the views that read them (and for controls).
    virtual void touchesBegan(const TouchSet&, const Event*);
    virtual void touchesMoved(const TouchSet&, const Event*);
    virtual void touchesEnded(const TouchSet&, const Event*);
    virtual void touchesCancelled(const TouchSet&, const Event*);

    // The first responder: the one view that takes the keyboard's typing (a text input while it
    // edits). A view takes the role when canBecomeFirstResponder holds and the current one gives
    // it up; it gives the role up when it resigns, leaves its window or dies. Subclasses that ask a
    // delegate first override become/resign and call the base to change the role.
    virtual bool canBecomeFirstResponder() const;
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static View* currentFirstResponder();
    // Makes the first responder in this view's subtree (this view included) resign; with force it
    // resigns even where a delegate would refuse. True when no first responder is left in it.
    bool endEditing(bool force);

    // Gesture recognizers: the view owns them; they see the touches of the view and its subviews.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer>);
    void removeGestureRecognizer(const GestureRecognizer*);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }
    // Asked before a recognizer attached to this view begins.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&);
    // Whether a tap on this view is its own (a control's action, a text view's start of editing):
    // the tap recognizers of the views around it then do not see the touch. None by default.
    virtual bool handlesOwnTaps() const { return false; }

    // Animations in virtual time: the changes take effect at once; the completion runs on the main
    // run loop after delay + duration with true, or as soon as the animation is cut short (a later
    // animation of the same property of the same view, or removeAllAnimations on its layer) with
    // false. Property changes recorded: frame, bounds, center, alpha, background colour, transform.
    static void animate(double duration, std::function<void()> animations, std::function<void(bool finished)> completion = {});
    static void animate(double duration, double delay, std::function<void()> animations, std::function<void(bool finished)> completion);
    // The same with a curve other than the default ease-in-out, recorded on each layer animation.
    static void animate(double duration, double delay, AnimationCurve, std::function<void()> animations, std::function<void(bool finished)> completion);
    // Runs the changes without recording them in any surrounding animation.
    static void performWithoutAnimation(const std::function<void()>&);

    // The view controller whose view this is; null for other views.
    ViewController* viewController() const { return m_viewController; }

    // Dumps and queries. The class name without "kit::" ("Label", "RaceTableViewCell").
    std::string className() const;
    // The text the view shows (labels, buttons, text inputs); none for other views.
    virtual std::optional<std::string> displayedText() const;
    // Extra facts for the dump line ("selected", "image=back_normal").
    virtual std::vector<std::string> dumpAttributes() const;

protected:
    // True while endEditing(true) makes a view resign: delegates are not asked then.
    static bool isEndingEditingByForce();

private:
    friend class ViewController;
    friend class Window;

    std::shared_ptr<View> detachSubview(const View*);
    void attachSubview(std::shared_ptr<View>, size_t index);
    void insertSubviewNextTo(std::shared_ptr<View>, const View* sibling, bool above);
    void notifyWillMoveToWindow(Window* newWindow);
    void notifyDidMoveToWindow();
    void scheduleLayout();
    void noteGeometryChange(const Rect& oldFrame, const Rect& oldBounds);
    void markAncestorsForLayout();

    std::shared_ptr<Layer> m_layer;
    View* m_superview = nullptr;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_gestureRecognizers;
    ViewController* m_viewController = nullptr;
    std::optional<Color> m_tintColor;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    long m_tag = 0;
    unsigned long m_displayGeneration = 0;
    bool m_opaque = true;
    bool m_userInteractionEnabled = true;
    bool m_exclusiveTouch = false;
    bool m_multipleTouchEnabled = false;
    bool m_needsLayout = true;
    bool m_subtreeNeedsLayout = false; // a view below is marked
};

// The class name of an object for dumps: demangled, without the "kit::" namespace.
std::string demangledClassName(const std::type_info&);

}
