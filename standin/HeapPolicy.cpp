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

// Without this policy the arenas of the front's 32 threads kept the memory of the biggest bodies
// they had held: forty 20 MB forms left 1.7 GB resident, 19 MB with it. Its price is that a big
// body's pages are touched anew each time rather than reused (bench_standin_slow's comment, under
// --case uploads, has the figures and the other ways tried).
//
// Process-wide: the benchmarks that hold the stand-in in their own process apply it too.

} // namespace

void HeapPolicy::apply()
{
    mallopt(M_MMAP_THRESHOLD, MapAbove);
    mallopt(M_TRIM_THRESHOLD, KeepAtTop);
}

} // namespace standin
