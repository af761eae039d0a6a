// The world lock: changes are alone in it however they take it (at once or trying),
// and reads share it. The changes write a plain counter: under ThreadSanitizer any two of them in
// the lock together, or a read beside a change, is reported.
#include "standin/WorldLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace {

TEST(WorldLockTest, ChangesAreAloneAndReadsShare)
{
    standin::WorldLock world;
    long counter = 0;
    long seenByReads = 0;
    constexpr int Rounds = 2000;
    // Each way of taking the lock alone, by two threads each, and two threads reading.
    enum class Way { Lock,
        TryLock,
        Read };
    const Way ways[] = { Way::Lock, Way::Lock, Way::TryLock, Way::TryLock, Way::Read, Way::Read };
    std::atomic<long> changesMade { 0 };
    std::mutex seenMutex;
    std::vector<std::thread> threads;
    for (Way way : ways) {
        threads.emplace_back([&, way] {
            for (int round = 0; round < Rounds; ++round) {
                switch (way) {
                case Way::Lock: {
                    std::unique_lock lock(world);
                    ++counter;
                    ++changesMade;
                    break;
                }
                case Way::TryLock:
                    if (world.try_lock()) {
                        std::unique_lock lock(world, std::adopt_lock);
                        ++counter;
                        ++changesMade;
                    }
                    break;
                case Way::Read: {
                    std::shared_lock lock(world);
                    long seen = counter;
                    std::lock_guard guard(seenMutex);
                    seenByReads = std::max(seenByReads, seen);
                    break;
                }
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, changesMade.load());
    EXPECT_GE(counter, 2L * Rounds);
    EXPECT_LE(seenByReads, counter);

    // Reads share the lock: a second read gets in while a first holds it.
    std::shared_lock first(world);
    std::thread second([&] { std::shared_lock lock(world); });
    second.join();
    // A change does not get in beside a read, and gets in once it has left.
    EXPECT_FALSE(world.try_lock());
    first.unlock();
    EXPECT_TRUE(world.try_lock());
    world.unlock();
}

} // namespace
