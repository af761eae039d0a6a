#pragma once

#include "kit/render/ViewerOptions.h"
#include "kit/ui/Window.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// The way to look at a screen: the app offers its root screens by name, and the viewer shows the
// chosen one in a window of the chosen phone size (SdlHost), or runs it headless for a while and
// writes a snapshot. Headless runs take real time, or virtual time in which the run loop jumps
// from timer to timer (so "5 seconds" fires the timers due in 5 seconds at once). Main thread.
class ScreenViewer {
public:
    // Puts a root screen into the (not yet shown) window.
    using ScreenMaker = std::function<void(Window&)>;

    void addScreen(std::string name, ScreenMaker);
    std::vector<std::string> screenNames() const;

    // Does what the options ask; returns the process exit status (0 done, 1 failed, 2 bad
    // arguments). Messages go to `out` and `err`.
    int run(const ViewerOptions&, std::ostream& out, std::ostream& err);
    // Reads the command line (after the program name) and runs.
    int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

private:
    int runHeadless(const ViewerOptions&, const std::shared_ptr<Window>&, std::ostream& out, std::ostream& err);
    int runWindow(const ViewerOptions&, const std::shared_ptr<Window>&, std::ostream& out, std::ostream& err);
    static int reportSnapshot(const Result<void>&, const std::filesystem::path&, std::ostream& out, std::ostream& err);

    std::vector<std::pair<std::string, ScreenMaker>> m_screens;
};

}
