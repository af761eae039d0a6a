/*
 * Checks the slot that ScreenOpener keeps for an opener interface, using a fake that records the
 * ids it gets. The slot is reached through static calls and outlives a single test, so the first
 * test empties it at its end and the second empties it before calling.
 */
#include "ui/ScreenOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ExampleOpener {
public:
    virtual ~ExampleOpener() = default;
    virtual void openProfile(long userId) = 0;
};

class RecordingExampleOpener : public ExampleOpener {
public:
    void openProfile(long userId) override { opened.push_back(userId); }
    std::vector<long> opened;
};

TEST(ScreenOpener, ACallerReachesTheInstalledOpener)
{
    EXPECT_FALSE(ScreenOpener<ExampleOpener>::isInstalled());

    auto opener = std::make_shared<RecordingExampleOpener>();
    ScreenOpener<ExampleOpener>::install(opener);
    EXPECT_TRUE(ScreenOpener<ExampleOpener>::isInstalled());
    if (auto* current = ScreenOpener<ExampleOpener>::current())
        current->openProfile(42);
    // The test keeps its own shared pointer to the recorder, so the list can be read here.
    EXPECT_EQ(opener->opened, std::vector<long> { 42 });

    ScreenOpener<ExampleOpener>::install(nullptr);
    EXPECT_FALSE(ScreenOpener<ExampleOpener>::isInstalled());
}

// A call with no opener installed is a wiring fault: loud in debug builds, nothing in release ones.
TEST(ScreenOpener, ACallWithNoneInstalledStopsADebugBuildAndDoesNothingInARelease)
{
    ScreenOpener<ExampleOpener>::install(nullptr);
#ifndef NDEBUG
    // The threadsafe style starts the test program afresh for the dying call instead of going on
    // in a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ScreenOpener<ExampleOpener>::current(), "no screen opener installed: .*ExampleOpener");
#else
    EXPECT_EQ(ScreenOpener<ExampleOpener>::current(), nullptr);
#endif
}

}
