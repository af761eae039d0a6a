#include "kit/ui/KeyInput.h"

#include "kit/ui/Keyboard.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit {

namespace {
bool g_handingOver = false;

// Where a finger would tap the input: the middle of its bounds, in the window's coordinates.
Point keyInputTapPoint(const View& input, const Window& window)
{
    Rect b = input.bounds();
    return input.convertPointTo({ b.midX(), b.midY() }, &window);
}

// The text inputs under `view` that could start editing and that a tap on them would reach.
void keyInputCollectReachable(View& view, Window& window, std::vector<View*>& inputs)
{
    if (view.isHidden() || !(view.alpha() > 0))
        return;
    if (dynamic_cast<KeyInput*>(&view) && (view.isFirstResponder() || view.canBecomeFirstResponder())) {
        auto hit = window.hitTest(keyInputTapPoint(view, window), nullptr);
        if (hit && (hit.get() == &view || hit->isDescendantOfView(&view)))
            inputs.push_back(&view);
    }
    for (const auto& subview : view.subviews())
        keyInputCollectReachable(*subview, window, inputs);
}

// Whether the view shows in the window: in it, and neither it nor a view above it hidden or
// transparent.
bool keyInputShowsIn(const View& view, const Window& window)
{
    if (view.window() != &window)
        return false;
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || !(v->alpha() > 0))
            return false;
    return true;
}

}

bool KeyInput::moveToNextInput(Window& keyWindow, bool backwards)
{
    View* editing = View::currentFirstResponder();
    if (editing && !dynamic_cast<KeyInput*>(editing))
        editing = nullptr;
    Window* window = editing && editing->window() ? editing->window() : &keyWindow;
    window->layoutIfNeeded();
    std::vector<View*> inputs;
    keyInputCollectReachable(*window, *window, inputs);
    if (editing && std::find(inputs.begin(), inputs.end(), editing) == inputs.end())
        inputs.push_back(editing);
    // The turn goes on from the control last used while it shows (a button tapped after the input
    // being edited, or with nothing edited since), else from the input being edited. It marks a
    // place in the order; a control that takes no typing is never moved to.
    auto lastUsed = window->lastUsedControl();
    View* from = lastUsed && keyInputShowsIn(*lastUsed, *window) ? lastUsed.get() : editing;
    if (from && std::find(inputs.begin(), inputs.end(), from) == inputs.end())
        inputs.push_back(from);
    // Reading order by the top-left corners, whole points apart (rows laid out a fraction apart
    // still read left to right).
    auto corner = [window](View* input) { return input->convertPointTo(input->bounds().origin, window); };
    std::stable_sort(inputs.begin(), inputs.end(), [&](View* a, View* b) {
        Point pa = corner(a), pb = corner(b);
        double ya = std::round(pa.y), yb = std::round(pb.y);
        return ya != yb ? ya < yb : pa.x < pb.x;
    });
    auto count = static_cast<long>(inputs.size());
    // With no place to go on from, the turn starts before the first input (after the last,
    // backwards).
    long at = from ? static_cast<long>(std::find(inputs.begin(), inputs.end(), from) - inputs.begin()) : (backwards ? count : -1);
    long others = from ? count - 1 : count;
    // The others in turn, from the next one on: one that refuses to edit passes the turn on.
    for (long step = 1; step <= others; ++step) {
        View* next = inputs[static_cast<size_t>(((at + (backwards ? -step : step)) % count + count) % count)];
        auto keep = next->sharedView();
        if (next->becomeFirstResponder() && next->isFirstResponder())
            return true;
        if (View::currentFirstResponder() != editing)
            return false;
    }
    return false;
}

KeyInput* KeyInput::current()
{
    return dynamic_cast<KeyInput*>(View::currentFirstResponder());
}

bool KeyInput::takeFirstResponder(View& view)
{
    bool was = g_handingOver;
    g_handingOver = true;
    bool taken = view.View::becomeFirstResponder();
    g_handingOver = was;
    if (taken)
        if (Window* window = view.window())
            window->setLastUsedControl(&view);
    return taken;
}

void KeyInput::keyboardWillBeUsed()
{
    if (!Keyboard::isShown())
        Keyboard::postShow();
}

void KeyInput::keyboardNoLongerUsed()
{
    if (!g_handingOver && Keyboard::isShown())
        Keyboard::postHide();
}

}
