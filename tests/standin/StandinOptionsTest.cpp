#include "standin/StandinOptions.h"

#include "standin/Server.h"
#include "standin/Services.h"
#include "standin/matches/MatchesModule.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

standin::StandinOptions parse(std::vector<std::string> words)
{
    // The name goes in before any pointer is taken, since an insertion moves the strings and would
    // leave earlier pointers dangling. Taking the words by value gives writable storage that lasts
    // until the parser returns.
    words.insert(words.begin(), "kaxolin-standin");
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    return standin::StandinOptions::parse(static_cast<int>(argv.size()), argv.data());
}

TEST(StandinOptions, DensityTakesAPositiveNumberAndRefusesTheRest)
{
    struct Case {
        std::vector<std::string> words;
        double density; // what the server is given when the line is read
        std::string error;
    };
    // NaN has its own row because it compares false with every bound, so a check such as "value <=
    // 0" alone would let it pass.
    const Case cases[] = {
        { {}, 1.0, "" },
        { { "--density", "4" }, 4.0, "" },
        { { "--density", "0.5" }, 0.5, "" },
        { { "--density", "0" }, 0, "bad density: 0" },
        { { "--density", "-2" }, 0, "bad density: -2" },
        { { "--density", "many" }, 0, "bad density: many" },
        { { "--density", "nan" }, 0, "bad density: nan" },
        { { "--density", "1000" }, 0, "bad density: 1000" },
        { { "--density" }, 0, "--density needs a value" },
    };
    for (auto& item : cases) {
        auto options = parse(item.words);
        SCOPED_TRACE(item.words.empty() ? std::string("(none)") : item.words.back());
        EXPECT_EQ(options.error, item.error);
        if (item.error.empty()) {
            EXPECT_EQ(options.server.matchDensity, item.density);
        }
    }
}

// The clock may start at a chosen time (an evening's crowded world for a benchmark), in either
// order with its factor, and runs on from there.
TEST(StandinOptions, TheClockStartsWhereItIsToldAndRunsOn)
{
    struct Case {
        std::vector<std::string> words;
        double start; // 0: the system clock's now
        double factor;
        std::string error;
    };
    const Case cases[] = {
        { {}, 0, 1, "" },
        { { "--clock-start", "1800000000" }, 1.8e9, 1, "" },
        { { "--clock-start", "1800000000", "--clock-factor", "60" }, 1.8e9, 60, "" },
        { { "--clock-factor", "60", "--clock-start", "1800000000.5" }, 1.8e9 + 0.5, 60, "" },
        { { "--clock-start", "-5" }, 0, 1, "bad clock start: -5" },
        { { "--clock-start", "soon" }, 0, 1, "bad clock start: soon" },
        { { "--clock-start", "nan" }, 0, 1, "bad clock start: nan" },
        { { "--clock-start" }, 0, 1, "--clock-start needs a value" },
        { { "--clock-factor", "0" }, 0, 1, "bad clock factor: 0" },
    };
    for (auto& item : cases) {
        auto options = parse(item.words);
        SCOPED_TRACE(item.words.empty() ? std::string("(none)") : item.words.front() + " " + item.words.back());
        EXPECT_EQ(options.error, item.error);
        if (!item.error.empty())
            continue;
        EXPECT_FALSE(options.clock.isStepped());
        EXPECT_EQ(options.clock.factor(), item.factor);
        // std::time gives whole seconds, hence the second of slack below. The 60 above is tight at
        // factor 60: half a second of real time already moves such a clock by 30.
        const double start = item.start > 0 ? item.start : static_cast<double>(std::time(nullptr));
        EXPECT_GE(options.clock.now(), start - 1);
        EXPECT_LT(options.clock.now(), start + 60);
    }
}

TEST(StandinOptions, TheDensityReachesTheWorldOfTheMatches)
{
    auto count = [](double density) {
        standin::ServerOptions options;
        options.quiet = true;
        options.matchDensity = density;
        standin::Server server(options, standin::Clock::stepped(1.8e9));
        standin::Services::addAll(server);
        auto* matches = dynamic_cast<standin::MatchesModule*>(server.module("matches"));
        EXPECT_NE(matches, nullptr);
        return matches ? matches->world().day(standin::MatchWorld::dayOf(1.8e9))->size() : 0;
    };
    auto normal = count(1.0);
    // The floor gives the ratio below some weight: with one match on a normal day, four would be
    // enough to pass it.
    EXPECT_GT(normal, 20u);
    EXPECT_GT(count(4.0), normal * 3);
}

} // namespace
