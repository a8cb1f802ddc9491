// How the heap should treat a scan's memory: a decision of the program that
// runs scans, taken once at its start.
#pragma once

namespace orv
{

// A scan's results come in blocks of up to megabytes that go again soon
// after: the heap keeps up to 16 MB freed rather than hand it back and have
// the kernel zero it again for the next file (a quarter of a two-job scan's
// page faults). Fixed thresholds also keep such blocks on the heap, not
// mapped one by one. Does nothing without glibc.
void KeepFreedMemoryForScans();

} // namespace orv
