#pragma once

#include "kit/base/Result.h"
#include "kit/ui/Geometry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// The command line of the screen viewer (ScreenViewer): which root screen, which phone size, a
// window or headless, for how long, in real or virtual time, and where to write a snapshot.
struct ViewerOptions {
    static constexpr Size DefaultSize { 320, 568 };

    std::optional<std::string> screen; // none: the first screen offered
    Size size = DefaultSize; // one of Screen::SupportedSizes
    std::optional<double> windowScale; // window pixels a point; none: 2 when the window fits the display at 2, else 1
    bool headless = false;
    std::optional<double> seconds; // headless: how long to run (none: only the work due now); window: when to close
    bool virtualTime = false; // headless only: time jumps from timer to timer
    std::optional<std::filesystem::path> snapshot; // a PNG written at the end
    double snapshotScale = 2;
    bool listScreens = false;
    bool help = false;

    // Reads the arguments after the program name. A bad argument is an error that says which.
    static Result<ViewerOptions> parse(const std::vector<std::string>& arguments);
    static std::string usage(const std::string& program);
};

}
