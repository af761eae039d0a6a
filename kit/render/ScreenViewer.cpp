/*
 * Turns a command line into options, picks one of the registered screens, puts it in a window and
 * runs that window headless or through SDL. Help, the list of screens and bad arguments are
 * answered before any window exists. Both ways of running lay the window out, write the snapshot
 * if one is asked for, and turn the outcome into the exit status. The record of missing glyphs is
 * shared state outside the class, so each path clears it before the drawing it reports on.
 */
#include "kit/render/ScreenViewer.h"

#include "kit/base/Clock.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/QuitSignals.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/render/MissingGlyphs.h"
#include "kit/render/SdlHost.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/Screen.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace kit {

namespace {

// Enough for a chain of calls each started by the answer of the one before.
constexpr int MaxSettleRounds = 20;
// A bound on the steps of a virtual-time run, against work that keeps itself due at once.
constexpr int MaxSteps = 1000000;

}

// Names are not checked for duplicates: a second screen of the same name is listed, but choosing
// by name finds the first.
void ScreenViewer::addScreen(std::string name, ScreenMaker maker)
{
    m_screens.emplace_back(std::move(name), std::move(maker));
}

std::vector<std::string> ScreenViewer::screenNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, maker] : m_screens)
        names.push_back(name);
    return names;
}

int ScreenViewer::run(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    // With argc 0 both ends are argv and the list is empty; with argc 3 it holds argv[1] and
    // argv[2].
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + std::max(argc, 0));
    std::string program = argc > 0 ? argv[0] : "kaxolin";
    auto options = ViewerOptions::parse(arguments);
    if (!options.ok()) {
        err << program << ": " << options.error().message.value_or("bad arguments") << "\n"
            << ViewerOptions::usage(program);
        return 2;
    }
    // Answered here, before the other run() sees it, so that the usage text shows the name the
    // program was started by.
    if (options->help) {
        out << ViewerOptions::usage(program);
        return 0;
    }
    return run(*options, out, err);
}

int ScreenViewer::run(const ViewerOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.help) {
        out << ViewerOptions::usage("kaxolin");
        return 0;
    }
    if (options.listScreens) {
        for (const auto& [name, maker] : m_screens)
            out << name << "\n";
        return 0;
    }
    // Stays null when no screen is asked for and none is registered; the window then opens without
    // a root controller.
    const ScreenMaker* maker = nullptr;
    if (options.screen) {
        auto it = std::find_if(m_screens.begin(), m_screens.end(), [&](const auto& s) { return s.first == *options.screen; });
        if (it == m_screens.end()) {
            err << "no screen named \"" << *options.screen << "\"; the screens are:";
            for (const auto& [name, m] : m_screens)
                err << " " << name;
            err << "\n";
            return 2;
        }
        maker = &it->second;
    } else if (!m_screens.empty()) {
        maker = &m_screens.front().second;
    }

    RunLoop::main().becomeMainThread();
    // Before the window and the maker, since the window takes its bounds from the screen and a
    // maker may read them.
    Screen::mainScreen().setSize(options.size);
    auto window = std::make_shared<Window>(Screen::mainScreen().bounds());
    if (maker)
        window->setRootViewController((*maker)());
    window->makeKeyAndVisible();
    return options.headless ? runHeadless(options, window, out, err) : runWindow(options, window, out, err);
}

int ScreenViewer::runHeadless(const ViewerOptions& options, const std::shared_ptr<Window>& window, std::ostream& out, std::ostream& err)
{
    RunLoop& loop = RunLoop::main();
    double seconds = options.seconds.value_or(0);
    if (options.virtualTime) {
        auto previous = Clock::currentShared();
        Clock::setCurrent(std::make_shared<ManualClock>(previous->now()));
        // From timer to timer, letting the answers of the calls each step made come back before
        // the next (they are decoded on other threads), so that what a screen does with an answer
        // happens at the virtual time it came.
        settle();
        // With 5 seconds and work due after 2 and then 2 more, this goes 5, 3, 1, and the advance
        // after the loop uses up the last 1. Work due exactly at the end still runs, and timers
        // that an answer starts count, as the next due time is read after settle().
        double left = seconds;
        int steps = 0;
        for (auto next = loop.secondsUntilNextWork(); next && *next <= left && steps < MaxSteps; next = loop.secondsUntilNextWork(), ++steps) {
            loop.advance(*next);
            left -= *next;
            settle();
        }
        loop.advance(left);
        settle();
        // The clock is shared by the whole process, so the one found at the start is put back.
        Clock::setCurrent(previous);
    } else {
        QuitSignals::runMainLoopFor(seconds);
    }
    loop.runPending();
    window->layoutIfNeeded();
    if (!options.snapshot)
        return 0;
    MissingGlyphs::clear();
    int status = reportSnapshot(Snapshot::writePNG(*window, *options.snapshot, options.snapshotScale), *options.snapshot, out, err);
    reportMissingGlyphs(err);
    return status;
}

void ScreenViewer::settle()
{
    // Answers come back through the decoding queue, and handlers may start further calls.
    for (int round = 0; round < MaxSettleRounds; ++round) {
        HttpClient::processingQueue()->waitUntilIdle();
        // A round that ran something may have started another call, so only a round that finds
        // nothing to run ends the wait. After MaxSettleRounds it returns with work possibly left.
        if (RunLoop::main().runPending() == 0 && RunLoop::main().queuedTaskCount() == 0)
            return;
    }
}

int ScreenViewer::runWindow(const ViewerOptions& options, const std::shared_ptr<Window>& window, std::ostream& out, std::ostream& err)
{
    auto host = SdlHost::open(window, { options.windowScale, "Kaxolin" });
    if (!host.ok()) {
        err << host.error().message.value_or("cannot open a window") << "; --headless runs without one\n";
        return 1;
    }
    if (!(*host)->placementNote().empty())
        err << (*host)->placementNote() << "\n";
    // Without a display there is no window to close, so a run with no time limit would wait on
    // until a quit signal.
    if ((*host)->isHeadless() && !options.seconds) {
        err << "no display to show the window on: run with --headless (or give --seconds)\n";
        return 1;
    }
    MissingGlyphs::clear();
    (*host)->run(options.seconds);
    // Taken while the host is still open, with the renderer that drew its frames.
    int status = options.snapshot ? reportSnapshot((*host)->writeSnapshot(*options.snapshot, options.snapshotScale), *options.snapshot, out, err) : 0;
    reportMissingGlyphs(err);
    return status;
}

void ScreenViewer::reportMissingGlyphs(std::ostream& err)
{
    // These are warnings only: they leave the exit status as it is.
    for (const auto& text : MissingGlyphs::texts())
        err << MissingGlyphWarning << " \"" << text << "\"\n";
}

int ScreenViewer::reportSnapshot(const Result<void>& written, const std::filesystem::path& path, std::ostream& out, std::ostream& err)
{
    if (!written.ok()) {
        err << written.error().message.value_or("cannot write the snapshot") << "\n";
        return 1;
    }
    out << "wrote " << path.string() << "\n";
    return 0;
}

}
