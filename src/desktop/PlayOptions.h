// The player's assists and play aids, from the [play] section of the settings
// file: the game's speed and lives that never run out (assists), the ghost of
// the best run and the timer (aids). The command line's --speed goes over the
// saved speed for its run only. The speed makes the tick come less often;
// every tick moves the game exactly as at full speed, so recordings, replays
// and proofs hold at any speed. Owns its values only.
#ifndef POUNCE_PLAYOPTIONS_H
#define POUNCE_PLAYOPTIONS_H

class Settings;

struct PlayOptions
{
    static constexpr int FULL_SPEED = 100;
    static constexpr int SLOWEST_SPEED = 50;

    int speed = FULL_SPEED;   // percent
    bool infiniteLives = false;
    bool ghost = false;
    bool timer = false;

    // commandLineSpeed 0: the saved speed.
    static PlayOptions read(const Settings& settings, int commandLineSpeed);
    // The aids' toggles that differ from before into the settings (the
    // assists are the options screen's to write): another window's change of
    // the other stays.
    void writeAids(Settings& settings, const PlayOptions& before) const;

    // The time between two ticks at a speed, from the time at full speed.
    static int tickInterval(int fullSpeedMs, int speed);
};

#endif
