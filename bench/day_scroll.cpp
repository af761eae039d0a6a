// One frame of the schedule's day list of 1,000 matches while it scrolls, at 375 x 667 points and
// two pixels a point (finished, not begun and running matches mixed, each under its league's
// header), side by side with the same screen drawn directly with cairo and pango (goal: at most
// 1.5x). The list loads its day through its own request, answered in-process. Time is the
// thread's CPU time.
#include "bench/AnswerServing.h"
#include "bench/DayAnswer.h"
#include "bench/ScrollingFrame.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "races/SpecificDateViewController.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr size_t Matches = 1000;

struct Screen {
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<SpecificDateViewController> list;

    Screen()
    {
        static const bool served = benchsupport::serveAnswer("diary.json", benchsupport::dayAnswer(Matches));
        window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
        window->makeKeyAndVisible();
        list = std::make_shared<SpecificDateViewController>();
        window->setRootViewController(list);
        window->layoutIfNeeded();
        list->beginRefresh();
        if (!served || !kit::RunLoop::main().runUntil([&] { return list->tableView().numberOfSections() >= static_cast<long>(Matches); }, 30.0))
            std::fprintf(stderr, "the day list did not load its matches\n");
        // The refresh's status and empty-view timers run out.
        kit::RunLoop::main().runUntil([] { return false; }, 1.0);
        window->layoutIfNeeded();
        list->tableView().layoutIfNeeded();
    }
    ~Screen() { window->setRootViewController(nullptr); }
    kit::TableView& table() { return list->tableView(); }
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kit::Localization::shared().setPreferredLanguages({ "zh-Hans" });
    const auto size = kit::Screen::mainScreen().bounds().size;
    std::printf("day list: %zu matches, %.0fx%.0f points at %.0fx\n", Matches, size.width, size.height, benchsupport::FrameScale);
    benchsupport::compareScrollingFrame<Screen>("one frame of the day list while it scrolls", 1.5);
    benchmark::Shutdown();
    return 0;
}
