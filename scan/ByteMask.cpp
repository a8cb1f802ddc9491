// Which of the byte-mask builds this machine runs.
#include "scan/ByteMask.h"

namespace orv
{
#if defined(__x86_64__)
namespace
{
// The vector builds are compiled with the popcnt and bmi targets too, so each vector set also
// requires these bit-count instructions before it is reported as supported.
bool BitCountsSupported()
{
    return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
}
} // namespace
#endif

bool ByteIsaSupported(ByteIsa isa)
{
    switch (isa)
    {
    case ByteIsa::portable:
        return true;
#if defined(__x86_64__)
    case ByteIsa::avx2:
        return __builtin_cpu_supports("avx2") && BitCountsSupported();
    case ByteIsa::avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && BitCountsSupported();
#else
    case ByteIsa::avx2:
    case ByteIsa::avx512:
        return false;
#endif
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

} // namespace orv
