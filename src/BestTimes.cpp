#include "BestTimes.h"

namespace {

const int TICKS_PER_TENTH = 2;   // a tick is 50 ms

}

std::string BestTimes::seconds(int ticks)
{
    const int tenths = (ticks + TICKS_PER_TENTH / 2) / TICKS_PER_TENTH;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}
