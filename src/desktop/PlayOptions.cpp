/*
 * Turns the settings' play section into assists and aids, writes back just the aids that changed,
 * and stretches the tick for a slower game.
 */
#include "desktop/PlayOptions.h"

#include "desktop/Settings.h"

namespace {

const char* const SECTION = "play";

}

PlayOptions PlayOptions::read(const Settings& settings, int commandLineSpeed)
{
    PlayOptions options;
    options.speed = commandLineSpeed != 0 ? commandLineSpeed
                                          : settings.getInt(SECTION, "speed", FULL_SPEED, SLOWEST_SPEED, FULL_SPEED);
    options.infiniteLives = settings.getBool(SECTION, "infinite_lives", false);
    options.ghost = settings.getBool(SECTION, "ghost", false);
    options.timer = settings.getBool(SECTION, "timer", false);
    return options;
}

void PlayOptions::writeAids(Settings& settings, const PlayOptions& before) const
{
    if (ghost != before.ghost)
        settings.setBool(SECTION, "ghost", ghost);
    if (timer != before.timer)
        settings.setBool(SECTION, "timer", timer);
}

int PlayOptions::tickInterval(int fullSpeedMs, int speed)
{
    if (speed < SLOWEST_SPEED || speed > FULL_SPEED)
        speed = FULL_SPEED;
    // The range check above keeps the divisor at 50 or more. At speed 50, a tick of 40 ms becomes
    // 40 * 100 / 50 = 80 ms.
    return fullSpeedMs * FULL_SPEED / speed;
}
