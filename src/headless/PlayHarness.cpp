/*
 * Steps the game by hand: a step feeds the key frames, runs one tick, then draws if asked, and
 * play repeats that for each run of a script. Pads live in Allegro's global joy[] and
 * num_joysticks, so the constructor and the destructor both clear them and none outlasts its
 * harness.
 */
#include "headless/PlayHarness.h"

#include <allegro.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

int PlayHarness::pollAnswer = 0;

namespace {

// Reads the static pollAnswer at each call, so a test can make the poll fail midway without
// installing another function.
int harnessPoll()
{
    return PlayHarness::pollAnswer;
}

}

PlayHarness::PlayHarness(const std::string& gameDir, unsigned seed, const std::vector<unsigned char>& ownMap)
    : game(gameDir, ownMap, seed), drawing(false), framesPerTick(1), tickCount(0)
{
    unplugPads();
    game.controls().setPadPoll(harnessPoll);
}

PlayHarness::~PlayHarness()
{
    unplugPads();
}

JOYSTICK_INFO& PlayHarness::plugPad(int sticks, int buttons)
{
    JOYSTICK_INFO& added = joy[num_joysticks];
    added = JOYSTICK_INFO();
    added.flags = JOYFLAG_ANALOGUE;
    added.num_sticks = sticks;
    for (int s = 0; s < sticks; s++) {
        added.stick[s].flags = JOYFLAG_ANALOGUE | JOYFLAG_SIGNED;
        added.stick[s].num_axis = 2;
    }
    added.num_buttons = buttons;
    num_joysticks++;
    return added;
}

void PlayHarness::unplugPads()
{
    for (int n = 0; n < MAX_JOYSTICKS; n++)
        joy[n] = JOYSTICK_INFO();
    num_joysticks = 0;
    pollAnswer = 0;
}

void PlayHarness::step(const std::string& keys)
{
    for (int f = 0; f < framesPerTick; f++)
        game.frame(keys);
    game.tick();
    tickCount++;
    if (drawing)
        world().render();
}

int PlayHarness::play(const InputScript& script, const std::function<bool(PlayHarness&)>& stop)
{
    int played = 0;
    for (const auto& run : script.runs)
        for (int i = 0; i < run.first; i++) {
            step(run.second);
            played++;
            // Asked after the tick is counted: when stop answers true on the third tick of "12 R",
            // play returns 3 and the later runs are dropped.
            if (stop && stop(*this))
                return played;
        }
    return played;
}

std::string PlayHarness::catState()
{
    Cat& c = cat();
    std::ostringstream out;
    out << "tick " << tickCount << " x " << c.getX() << " y " << c.getY() << " speed " << c.getSpeedX() << ","
        << c.getSpeedY() << " action " << c.getAction() << " state " << world().getGameState();
    return out.str();
}
