#include "standin/HeapPolicy.h"

#include <malloc.h>

namespace standin {

namespace {

// A block of this size or more (a body being read, its decoded copy, a picture uploaded) is mapped
// on its own and unmapped when freed, so its memory goes back to the system at once. Fixing it also
// stops glibc's own rule, which raises the threshold to the size of each mapped block freed (up to
// 32 MB): after one big body the next ones came from the arenas of the front's 32 threads, and each
// arena kept what it had held.
constexpr int MapAbove = 1024 * 1024;
// Free memory at the top of an arena is given back only past this. glibc's rule had raised it to
// twice the threshold; left at its 128 KB start beside a fixed threshold, the arenas gave back and
// touched again the pages of every answer of the live feed (578 KB): the feed fell to 100 calls a
// second, from about 2,400-3,000 either way.
constexpr int KeepAtTop = 8 * 1024 * 1024;

// Measured 2026-12-18 (release preset; 8 cores shared with other engineers' builds, load average
// 60-80) with bench_standin_slow --case uploads (the executable, fresh for each series, bodies sent
// one at a time; its resident memory 1.5 s after the last):
//
//   glibc as it is           5 MB forms x40 258 MB, 5 MB refused pictures x24 289 MB, 20 MB forms x40 1,759 MB
//   this policy              19 MB, 59-63 MB, 19 MB
// and the other ways, the same series sent by a trial client (glibc as it is there: 368, 277 and
// 1,699 MB), each instead of this policy:
//   M_ARENA_MAX 2 instead    33 MB, 31 MB, 78 MB (two arenas keep the largest bodies they held)
//   M_ARENA_MAX 4 instead    63 MB, 44 MB, 178 MB
//   malloc_trim(0) instead, when a request of 1 MB or more ended: 158 MB, 249 MB, 618 MB
//
// The price: a big body's pages are touched anew each time rather than reused. The stand-in's
// processor time a 20 MB form (12 in a row from the trial client, two alternating rounds):
// 556-578 ms against 416-451 ms as glibc is, 328-334 ms with two arenas (whose pages are reused).
// Purchases and the live feed showed no change beyond the machine's noise
// (bench_standin_purchase's comment has the figures).
//
// Process-wide: the benchmarks that hold the stand-in in their own process apply it too.

} // namespace

void HeapPolicy::apply()
{
    mallopt(M_MMAP_THRESHOLD, MapAbove);
    mallopt(M_TRIM_THRESHOLD, KeepAtTop);
}

} // namespace standin
