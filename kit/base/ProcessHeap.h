#pragma once

#include <cstddef>

namespace kit {

// The process's heap made ready for a start that builds much at once. Every thread allocates from
// the one heap (glibc's main arena, instead of an arena of its own for each thread that allocates);
// the heap grows in steps of `GrowthStep`, and its room past what is in use when this is called is
// asked for in huge pages (transparent huge pages, where the system gives them on asking). A start
// touches some 10 MB of heap before its first frame: in 4 KiB pages that is over 2000 page faults,
// and a 4 KiB page's fault costs about a tenth of a whole 2 MiB page's. The price: a few MB more
// memory resident (the huge pages touched are resident whole), and up to `GrowthStep` of freed heap
// stays mapped at its top.
class ProcessHeap {
public:
    static constexpr size_t GrowthStep = 32u << 20;

    // Once, on the main thread, before other threads allocate; later calls do nothing. Whether the
    // heap's room is now in huge pages (not where malloc is not glibc's own, as under a sanitizer,
    // or where the heap cannot grow in place).
    static bool growInHugePages();
};

}
