/*
 * Formats tick counts as text in integer arithmetic, either rounded to tenths or exact.
 */
#include "BestTimes.h"

#include <cstdio>

namespace {

const int TICKS_PER_TENTH = 2;   // a tick is 50 ms
const int HUNDREDTHS_PER_TICK = 5;

}

std::string BestTimes::seconds(int ticks)
{
    // Half a tenth rounds up: 27 ticks give 14, "1.4".
    const int tenths = (ticks + TICKS_PER_TENTH / 2) / TICKS_PER_TENTH;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string BestTimes::clock(int ticks)
{
    // The sign is dropped, so -7 ticks read "00:00.35".
    const long hundredths = static_cast<long>(ticks < 0 ? -ticks : ticks) * HUNDREDTHS_PER_TICK;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}
