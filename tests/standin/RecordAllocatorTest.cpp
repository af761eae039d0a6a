// The allocator of the store's growing records: containers on it hold and order what they are given
// as on the ordinary heap, and a block given back is handed out again.
#include "standin/RecordAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using standin::RecordAllocator;

struct Row {
    std::int64_t id = 0;
    std::string text;
};

TEST(RecordAllocatorTest, DequeKeepsEveryRecordInOrder)
{
    std::deque<Row, RecordAllocator<Row>> rows;
    for (std::int64_t i = 0; i < 5000; ++i)
        rows.push_back({ i, "row " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'x') });
    ASSERT_EQ(rows.size(), 5000u);
    for (std::int64_t i = 0; i < 5000; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].id, i);
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].text, "row " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'x'));
    }
    // Moved whole, as a store read back replaces its records.
    auto moved = std::move(rows);
    EXPECT_EQ(moved.back().id, 4999);
}

TEST(RecordAllocatorTest, SetOrdersAndReusesFreedNodes)
{
    using Pairs = std::set<std::pair<std::int64_t, std::int64_t>, std::less<std::pair<std::int64_t, std::int64_t>>, RecordAllocator<std::pair<std::int64_t, std::int64_t>>>;
    Pairs pairs;
    for (std::int64_t i = 999; i >= 0; --i)
        EXPECT_TRUE(pairs.insert({ i % 10, i }).second);
    EXPECT_FALSE(pairs.insert({ 3, 13 }).second);
    std::pair<std::int64_t, std::int64_t> last { -1, -1 };
    for (const auto& pair : pairs) {
        EXPECT_LT(last, pair);
        last = pair;
    }
    // A node given back is the next one handed out.
    const auto* before = &*pairs.find({ 4, 14 });
    pairs.erase({ 4, 14 });
    const auto* after = &*pairs.insert({ 4, 1000 }).first;
    EXPECT_EQ(before, after);
    EXPECT_EQ(pairs.size(), 1000u);
}

TEST(RecordAllocatorTest, BlocksOfEverySizeHoldTheirBytes)
{
    // Pooled blocks, blocks in chunks mapped with their pages made, and blocks past the pools.
    for (std::size_t count : { 1u, 30u, 900u, 5000u, 40000u }) {
        std::vector<std::vector<std::int64_t, RecordAllocator<std::int64_t>>> kept;
        for (int copy = 0; copy < 40; ++copy) {
            kept.emplace_back(count);
            for (std::size_t i = 0; i < count; ++i)
                kept.back()[i] = static_cast<std::int64_t>(i) * 7 + copy;
        }
        for (int copy = 0; copy < 40; ++copy) {
            const auto& block = kept[static_cast<std::size_t>(copy)];
            EXPECT_EQ(block.front(), copy) << count;
            EXPECT_EQ(block.back(), static_cast<std::int64_t>(count - 1) * 7 + copy) << count;
        }
    }
}

}
