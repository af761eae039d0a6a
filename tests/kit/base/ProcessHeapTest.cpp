// The heap made ready for a start: asked once, answered the same every time; where the heap's room
// is in huge pages, a block allocated after lies in memory marked for them, and the heap holds
// blocks of every size as before.
#include "kit/base/ProcessHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Whether the mapping that holds `address` is marked for huge pages ("hg" in its flags).
bool markedForHugePages(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.starts_with("VmFlags:"))
            return line.find(" hg") != std::string::npos;
    }
    return false;
}

TEST(ProcessHeap, GrowsInHugePagesWhereItCan)
{
    const bool grows = kit::ProcessHeap::growInHugePages();
    EXPECT_EQ(kit::ProcessHeap::growInHugePages(), grows);
    for (size_t bytes : { size_t(16), size_t(4000), size_t(100000), size_t(3) << 20 }) {
        auto* block = static_cast<uint8_t*>(std::malloc(bytes));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0x3c, bytes);
        EXPECT_EQ(block[bytes - 1], 0x3c);
        std::free(block);
    }
    if (!grows)
        GTEST_SKIP() << "malloc here is not glibc's own, or the heap cannot grow in place";
    // Blocks of the heap (below the size glibc maps on its own) reach into the room: the heap's
    // first 2 MiB may lie before its first huge page.
    std::vector<void*> blocks;
    bool marked = false;
    for (int i = 0; i < 64 && !marked; ++i) {
        blocks.push_back(std::malloc(64 * 1024));
        ASSERT_NE(blocks.back(), nullptr);
        marked = markedForHugePages(blocks.back());
    }
    EXPECT_TRUE(marked);
    for (void* block : blocks)
        std::free(block);
}

}
