#pragma once

// The one place that wires the areas together: each opener interface that an area declares in
// ui/openers/ gets the implementation of the area that owns the target screen here. Start-up calls
// install() once, before the first screen shows.
class ScreenOpeners {
public:
    static void install();
};
