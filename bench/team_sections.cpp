// The data centre's team browser with 1,000 teams: building its sections by runs of equal initials
// side by side with the bare work of sorting the same names, and one frame of the list while it
// scrolls, at 375 x 667 points and two pixels a point, side by side with the same screen drawn
// directly with cairo and pango (goals: at most 1.5x each). The list loads its teams through its
// own request, answered in-process. Time is the thread's CPU time.
#include "bench/AnswerServing.h"
#include "bench/SampleNames.h"
#include "bench/ScrollingFrame.h"
#include "bench/SideBySide.h"
#include "kit/base/JsonDocument.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "races/PageDataTableViewController.h"
#include "service/models/ResTeamsData.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr size_t Teams = 1000;

// The teams as the service sends them, in runs of equal initials (A..Z, then a few without one).
const std::string& teamsAnswer()
{
    static const std::string text = [] {
        nlohmann::json teams = nlohmann::json::array();
        for (size_t i = 0; i < Teams; ++i) {
            nlohmann::json team = { { "id", std::to_string(6000 + i) }, { "name", std::string(benchsupport::teamName(i)) + std::to_string(i) } };
            if (i < Teams - 10)
                team["initial"] = std::string(1, static_cast<char>('A' + i * 26 / (Teams - 10)));
            teams.push_back(std::move(team));
        }
        return nlohmann::json { { "result", "ok" }, { "total", Teams }, { "page", 1 }, { "teams", std::move(teams) } }.dump();
    }();
    return text;
}

PageDataTableViewController::Items teamItems()
{
    PageDataTableViewController::Items items;
    auto document = kit::JsonDocument::parse(teamsAnswer());
    if (!document.ok())
        return items;
    auto data = ResTeamsData::initWithDictionary(document.value().root());
    if (data && data->teams()) {
        for (const auto& team : *data->teams())
            items.push_back(team);
    }
    return items;
}

struct Screen {
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<PageDataTableViewController> list;

    Screen()
    {
        static const bool served = benchsupport::serveAnswer("team/search.json", teamsAnswer());
        window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
        window->makeKeyAndVisible();
        list = std::make_shared<PageDataTableViewController>();
        list->setTeamSearchKeyword("a");
        window->setRootViewController(list);
        window->layoutIfNeeded();
        // The first load starts half a second after the view loads.
        if (!served || !kit::RunLoop::main().runUntil([&] { return list->tableView().numberOfSections() > 1; }, 30.0))
            std::fprintf(stderr, "the team list did not load its teams\n");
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
    const auto items = teamItems();
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item->name().value_or(""));
    std::printf("team browser: %zu teams\n", items.size());

    benchsupport::SideBySide sections("the sections of 1,000 teams by initials", benchsupport::Timing::ThreadCpu);
    sections.add("bare: sorting the same names", [&] {
        auto sorted = names;
        std::sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    });
    sections.add("sections by runs of initials", [&] {
        std::vector<std::string> initials;
        auto built = PageDataTableViewController::calculateInitialArray(items, initials);
        benchmark::DoNotOptimize(built.data());
    });
    sections.run();
    sections.printGoal("sections / sorting the names", "sections by runs of initials", 1.5);

    benchsupport::compareScrollingFrame<Screen>("one frame of the team list while it scrolls", 1.5);
    benchmark::Shutdown();
    return 0;
}
