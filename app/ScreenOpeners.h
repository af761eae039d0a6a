#pragma once

// The one place that wires the areas together: each target area's opener interface in ui/openers/
// gets that area's implementation here. Start-up calls
// install() once, before the first screen shows.
class ScreenOpeners {
public:
    static void install();
};
