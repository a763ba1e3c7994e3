#include "ProgramClock.h"

#include <chrono>

namespace nqlink {

namespace {

int64_t g_testOffsetUs = 0;

int64_t SteadyMicroseconds()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int64_t ClockMicroseconds()
{
    // Offset by a day so that "now - 20000 ms" is never negative right after
    // start-up, as it would not be on a running machine.
    constexpr int64_t kBaseUs = 86400LL * 1000 * 1000;
    return kBaseUs + SteadyMicroseconds() + g_testOffsetUs;
}

int64_t ClockMilliseconds()
{
    return ClockMicroseconds() / 1000;
}

void AdvanceClockForTesting(int64_t microseconds)
{
    if (microseconds > 0)
        g_testOffsetUs += microseconds;
}

}  // namespace nqlink
