// The program's one monotonic clock. Every time stamp of the link (connect
// time, last live frame, fall-back window) comes from here, so tests can move
// time forward instead of sleeping.
#pragma once

#include <cstdint>

namespace nqlink {

// Microseconds since an arbitrary fixed start, never going backwards.
int64_t ClockMicroseconds();

// Whole milliseconds: microseconds x 0.001, truncated toward zero.
int64_t ClockMilliseconds();

// Moves the clock forward by `microseconds` (tests only; never negative).
void AdvanceClockForTesting(int64_t microseconds);

}  // namespace nqlink
