#include "records/Playback.h"

#include "World.h"

Playback::Playback(World& world, const Recording& recording) : world(world), cursor(recording)
{
    world.setItemSource([this]() { return cursor.nextDraw(); });
}

Playback::~Playback()
{
    world.setItemSource(nullptr);
    world.getControls()->playBack(false);
}

int Playback::play(int& tickBudget)
{
    int played = 0;
    while (!cursor.atEnd() && cursor.nextTicks() <= tickBudget) {
        tickBudget -= cursor.nextTicks();
        playFrame();
        played++;
    }
    return played;
}

// The order of the game's loop: the shell's pause for a lost focus, the
// ticks, then the input.
void Playback::playFrame()
{
    if (cursor.atEnd())
        return;
    const unsigned buttons = cursor.nextButtons();
    if (buttons & Recording::FOCUS_LOST)
        world.setPaused(true);
    for (int t = 0; t < cursor.nextTicks(); t++)
        world.animate();
    world.getControls()->playBack(true, buttons & ~(Recording::FOCUS_LOST | (1u << BUTTON_QUIT)));
    world.userInput();
    cursor.advance();
    if (cursor.atEnd())
        world.getControls()->playBack(false);
}
