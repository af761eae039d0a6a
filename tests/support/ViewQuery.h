#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/SwipeGestureRecognizer.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace kit {

class View;
class Window;

// Finding views in a tree and touching them as a finger would, for tests and for driving screens
// headless. Searches go depth first in subview order (the root included) and, unless told
// otherwise, only through views that show: hidden views and those with alpha 0 are skipped with
// their subviews. Touches go through the window of the view (touch delivery, gestures, controls).
class ViewQuery {
public:
    static std::vector<View*> findAll(View& root, const std::function<bool(View&)>& match, bool visibleOnly = true);
    template<typename T>
    static std::vector<T*> findViewsOfClass(View& root, bool visibleOnly = true)
    {
        std::vector<T*> out;
        for (View* v : findAll(
                 root, [](View& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; }, visibleOnly))
            out.push_back(dynamic_cast<T*>(v));
        return out;
    }
    // Views whose class name (as in dumps) is exactly the name.
    static std::vector<View*> findViewsWithClassName(View& root, std::string_view name, bool visibleOnly = true);
    // Views that show exactly this text (labels, buttons, text inputs).
    static std::vector<View*> findViewsWithText(View& root, std::string_view text, bool visibleOnly = true);
    static View* findViewWithText(View& root, std::string_view text, bool visibleOnly = true);
    static View* findViewWithTag(View& root, long tag, bool visibleOnly = true);

    // A tap at the centre of the view, through its window, after a layout pass. Returns whether
    // the touch landed on the view or inside it (false, and no touch, for a view in no window).
    static bool tap(View&);
    // A tap at a point of the window.
    static void tapAt(Window&, Point);
    // A finger from the view's centre 80 points in the direction, in four steps.
    static bool swipe(View&, SwipeDirection);
    // A finger through the points (in the view's coordinates), one move each.
    static bool drag(View&, const std::vector<Point>& points);
};

}
