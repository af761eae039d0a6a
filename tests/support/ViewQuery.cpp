/*
 * Searches a view tree by predicate and plays touches into a window. The finders wrap their
 * condition in a lambda for findAll, which fills one vector through the recursive collect; those
 * that return a single view take its front, so the first match in tree order wins. swipe works out
 * a list of points and leaves the sending to drag. The pointers returned are plain ones that own
 * nothing.
 */
#include "tests/support/ViewQuery.h"

#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {

void collect(View& view, const std::function<bool(View&)>& match, bool visibleOnly, std::vector<View*>& out)
{
    if (visibleOnly && (view.isHidden() || view.alpha() <= 0))
        return;
    if (match(view))
        out.push_back(&view);
    auto subviews = view.subviews();
    for (const auto& sub : subviews)
        collect(*sub, match, visibleOnly, out);
}

}

std::vector<View*> ViewQuery::findAll(View& root, const std::function<bool(View&)>& match, bool visibleOnly)
{
    std::vector<View*> out;
    collect(root, match, visibleOnly, out);
    return out;
}

std::vector<View*> ViewQuery::findViewsWithClassName(View& root, std::string_view name, bool visibleOnly)
{
    return findAll(
        root, [&](View& v) { return v.className() == name; }, visibleOnly);
}

std::vector<View*> ViewQuery::findViewsWithText(View& root, std::string_view text, bool visibleOnly)
{
    return findAll(
        root, [&](View& v) {
            // A view without text doesn't match even an empty search string, while one that shows
            // an empty string does.
            auto shown = v.displayedText();
            return shown && *shown == text;
        },
        visibleOnly);
}

View* ViewQuery::findViewWithText(View& root, std::string_view text, bool visibleOnly)
{
    auto all = findViewsWithText(root, text, visibleOnly);
    return all.empty() ? nullptr : all.front();
}

View* ViewQuery::findViewWithTag(View& root, long tag, bool visibleOnly)
{
    auto all = findAll(
        root, [&](View& v) { return v.tag() == tag; }, visibleOnly);
    return all.empty() ? nullptr : all.front();
}

void ViewQuery::tapAt(Window& window, Point p)
{
    window.sendTouchBegan(p);
    window.sendTouchEnded(p);
}

bool ViewQuery::tap(View& view)
{
    return Window::tapCentreOf(view);
}

bool ViewQuery::drag(View& view, const std::vector<Point>& points)
{
    Window* window = view.window();
    if (!window || points.empty())
        return false;
    window->layoutIfNeeded();
    // The hit test comes before the first touch because a handler may move or remove views; its
    // answer decides the return value.
    auto hit = window->hitTest(view.convertPointTo(points.front(), nullptr), nullptr);
    window->sendTouchBegan(view.convertPointTo(points.front(), nullptr));
    // Each point is converted as it is sent, so if the view moves during the drag the later points
    // move with it.
    for (size_t i = 1; i < points.size(); ++i)
        window->sendTouchMoved(view.convertPointTo(points[i], nullptr));
    window->sendTouchEnded(view.convertPointTo(points.back(), nullptr));
    return hit && hit->isDescendantOfView(&view);
}

bool ViewQuery::swipe(View& view, SwipeDirection direction)
{
    Point c = view.bounds().center();
    Point step {};
    switch (direction) {
    case SwipeDirectionRight:
        step = { 20, 0 };
        break;
    case SwipeDirectionLeft:
        step = { -20, 0 };
        break;
    case SwipeDirectionUp:
        step = { 0, -20 };
        break;
    case SwipeDirectionDown:
        step = { 0, 20 };
        break;
    }
    // From a centre of (50, 20) to the right, x runs 50, 70, 90, 110, 130 and y stays 20.
    std::vector<Point> points { c };
    for (int i = 1; i <= 4; ++i)
        points.push_back({ c.x + step.x * i, c.y + step.y * i });
    return drag(view, points);
}

}
