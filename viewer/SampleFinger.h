#pragma once

namespace kit {
class View;
}

// The viewer's finger: drives a screen only as a user would, touching what it shows. Main thread.
class SampleFinger {
public:
    // A tap at the centre of the view, through its window, after a layout pass (touch delivery,
    // gestures and controls as for a real touch). False, and no touch, for a view in no window.
    static bool tap(kit::View&);
};
