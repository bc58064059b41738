#include "DriverHeap.h"

#include <malloc.h>

namespace {

// Blocks up to this size come from the heap: the allocator's own ceiling on
// 64-bit glibc, above the few megabytes a frame's draws take at once.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
// Free memory at the top of the heap is given back beyond this: more than
// the largest frames take and give back (tens of megabytes at 64k
// triangles), so a frame reuses what the one before released.
constexpr int kKeptFreeTop = 256 * 1024 * 1024;

}  // namespace

void keepDriverHeapAcrossFrames() {
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeTop);
}
