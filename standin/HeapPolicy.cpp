#include "standin/HeapPolicy.h"

#include <malloc.h>

namespace standin {

namespace {

// A block of this size or more (a body being read, its decoded copy, a picture uploaded) is mapped
// on its own and unmapped when freed, so its memory goes back to the system at once. Fixing it also
// stops glibc's own rule, which raises the threshold to the size of each mapped block freed (up to
// 32 MB): after one big body, the next ones came from the arenas of the library's 32 threads, and
// each arena kept what it had held (40 forms of 20 MB, one at a time, left 1,759 MB resident).
constexpr int MapAbove = 1024 * 1024;
// Free memory at the top of an arena is given back only past this. glibc's rule had raised it to
// twice the threshold; left at its 128 KB start, the arenas gave back and touched again the pages
// of every answer of the live feed (578 KB): the feed fell from about 2,400 calls a second to 100.
constexpr int KeepAtTop = 8 * 1024 * 1024;

} // namespace

void HeapPolicy::apply()
{
    mallopt(M_MMAP_THRESHOLD, MapAbove);
    mallopt(M_TRIM_THRESHOLD, KeepAtTop);
}

} // namespace standin
