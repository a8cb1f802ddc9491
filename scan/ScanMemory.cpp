/*
 * Fixes glibc's mmap and trim thresholds through mallopt; on other C libraries, compiles to
 * nothing.
 */
#include "scan/ScanMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orv
{

void KeepFreedMemoryForScans()
{
#if defined(__GLIBC__)
    constexpr int kKeptBytes = 16 << 20;
    mallopt(M_MMAP_THRESHOLD, kKeptBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
#endif
}

} // namespace orv
