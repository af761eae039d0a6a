#include "kit/base/ProcessHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace kit {

namespace {

constexpr uintptr_t HugePage = 2u << 20;
// Below glibc's least threshold for mapping a block on its own.
constexpr size_t MaximumProbe = 120 * 1024;

bool setUp()
{
    // One arena: the threads' allocations share the heap whose pages are huge.
    if (mallopt(M_ARENA_MAX, 1) != 1 || mallopt(M_TOP_PAD, static_cast<int>(ProcessHeap::GrowthStep)) != 1)
        return false;
    // A block larger than the room at the heap's top makes the heap grow by the step now (one below
    // the size glibc maps on its own); where the heap lies is told by the block and the break.
    const size_t probeBytes = mallinfo2().keepcost + 4096;
    if (probeBytes > MaximumProbe)
        return false;
    void* probe = std::malloc(probeBytes);
    if (!probe)
        return false;
    const auto start = reinterpret_cast<uintptr_t>(probe);
    std::free(probe);
    const auto end = reinterpret_cast<uintptr_t>(::sbrk(0));
    // Anything else (no break, or a heap elsewhere) is left as it is.
    if (end == static_cast<uintptr_t>(-1) || end <= start || end - start > ProcessHeap::GrowthStep + 2 * MaximumProbe)
        return false;
    const uintptr_t from = (start + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t to = end & ~(HugePage - 1);
    return to > from && ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
}

}

bool ProcessHeap::growInHugePages()
{
    static const bool grows = setUp();
    return grows;
}

}
