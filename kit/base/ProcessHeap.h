#pragma once

#include <cstddef>

namespace kit {

// The process's heap made ready for a start that builds much at once. Every thread allocates from
// the one heap (glibc's main arena, instead of an arena of its own for each thread that allocates);
// the heap grows in steps of `GrowthStep`, and its room past what is in use when this is called is
// asked for in huge pages (transparent huge pages, where the system gives them on asking). A start
// touches some 10 MB of heap before its first frame: in 4 KiB pages that is thousands of page
// faults, and a 4 KiB page's fault costs about a tenth of a whole 2 MiB page's.
//
// The gain, in the app's processor time from its start to the first frame with live rows:
// bench_start_up (release preset, under xvfb-run), one build with AppHost's call switched off by an
// environment variable for the measurement only, four alternating pairs of runs of 15 rounds, on
// the development machine (eight AMD EPYC processors, virtual) while others built (load 11-23).
// Each run's median: 302, 279, 264, 274 ms with it, 351, 344, 359, 320 ms without; against the bare
// SDL + cairo window of the same runs, 1.33x, 1.22x, 1.32x, 1.28x with it, 1.49x, 1.54x, 1.69x,
// 1.51x without. The price: the app's peak resident memory 62-65 MB against 56.5-56.9 MB without
// (five alternating pairs of `bench_start_up --app` under /usr/bin/time; page faults 2,000-2,400
// against 5,430), as the huge pages touched are resident whole; up to `GrowthStep` of freed heap
// stays mapped at its top; threads that allocate at once share one arena's lock; and it leans on
// glibc's malloc (its options and where its heap lies), so elsewhere it does nothing.
class ProcessHeap {
public:
    static constexpr size_t GrowthStep = 32u << 20;

    // Once, on the main thread, before other threads allocate; later calls do nothing. Whether the
    // heap's room is now in huge pages (not where malloc is not glibc's own, as under a sanitizer,
    // or where the heap cannot grow in place).
    static bool growInHugePages();
};

}
