/*
 * Taps a view through its window: pending layout runs first, since it may move the centre, then
 * one touch begins and ends there.
 */
#include "viewer/SampleFinger.h"

#include "kit/ui/View.h"
#include "kit/ui/Window.h"

bool SampleFinger::tap(kit::View& view)
{
    kit::Window* window = view.window();
    if (!window)
        return false;
    window->layoutIfNeeded();
    const kit::Point centre = view.convertPointTo(view.bounds().center(), nullptr);
    window->sendTouchBegan(centre);
    window->sendTouchEnded(centre);
    return true;
}
