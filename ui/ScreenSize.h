#pragma once

// The screen classes the layout rules of the app's screens go by, told apart by exact comparison
// of the main screen's size in points (the device is one of four phones, kit::Screen):
//   320 × 480   narrow, short and the shortest
//   320 × 568   narrow and short
//   375 × 667   the standard phone: none of the classes
//   414 × 736   large
// A layout asks for the class its rule names ("on screens 480 or 568 points high" is isShort())
// instead of comparing sizes itself. Main thread.
class ScreenSize {
public:
    static constexpr double NarrowWidth = 320;
    static constexpr double ShortestHeight = 480;
    static constexpr double ShortHeight = 568;
    static constexpr double LargeHeight = 736;

    // 320 points wide.
    static bool isNarrow();
    // 480 or 568 points high.
    static bool isShort();
    // 480 points high.
    static bool isShortest();
    // 736 points high.
    static bool isLarge();
};
