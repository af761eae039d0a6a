#pragma once

#include "kit/render/ViewerOptions.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// The way to look at a screen: the app offers its root screens by name, and the viewer makes the
// chosen one the root of a window of the chosen phone size (the main screen takes that size too)
// and shows it (SdlHost), or runs it headless for a while and writes a snapshot. Headless runs
// take real time, or virtual time in which the run loop jumps from timer to timer (so "5 seconds"
// fires the timers due in 5 seconds at once); after each step it waits for the answers being
// decoded on HttpClient::processingQueue() and runs what they queue, so a screen handles an answer
// at the virtual time it came. After a run it names on the error output every text drawn with a
// character no installed font has (MissingGlyphs). Main thread.
class ScreenViewer {
public:
    // Starts the line on `err` naming each text the screen drew with a character no installed font
    // has (so it shows as a box).
    static constexpr const char* MissingGlyphWarning = "drawn with a character no installed font has:";

    // Makes the root screen, called once the main screen has its size.
    using ScreenMaker = std::function<std::shared_ptr<ViewController>()>;

    void addScreen(std::string name, ScreenMaker);
    std::vector<std::string> screenNames() const;

    // Does what the options ask; returns the process exit status (0 done, 1 failed, 2 bad
    // arguments). Messages go to `out` and `err`.
    int run(const ViewerOptions&, std::ostream& out, std::ostream& err);
    // Reads the command line (after the program name) and runs.
    int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    // Says where a snapshot was written ("wrote <path>" on `out`), or why it was not (on `err`);
    // returns the exit status, 1 when it was not.
    static int reportSnapshot(const Result<void>&, const std::filesystem::path&, std::ostream& out, std::ostream& err);

private:
    int runHeadless(const ViewerOptions&, const std::shared_ptr<Window>&, std::ostream& out, std::ostream& err);
    int runWindow(const ViewerOptions&, const std::shared_ptr<Window>&, std::ostream& out, std::ostream& err);
    // Runs the main loop's tasks and waits for the answers being decoded, until neither is left.
    static void settle();
    static void reportMissingGlyphs(std::ostream& err);

    std::vector<std::pair<std::string, ScreenMaker>> m_screens;
};

}
