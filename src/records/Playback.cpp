#include "records/Playback.h"

#include "World.h"

void beginAsRecorded(World& world, const Recording& recording)
{
    const Recording::Start& start = recording.getStart();
    world.setLevelRange(start.first, start.last);
    world.setItemChoice(start.item >= 0 ? start.item : World::ITEM_RANDOM);
}

Playback::Playback(World& world, const Recording& recording)
    : world(world), recording(recording), cursor(recording), begun(false)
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

// The order of the game's loop: the shell's pause for a lost focus and the
// assist as the player had it, the ticks, then the input.
void Playback::playFrame()
{
    if (cursor.atEnd())
        return;
    // The shell may set the World's levels up to the first frame.
    if (!begun)
        beginAsRecorded(world, recording);
    begun = true;
    const unsigned buttons = cursor.nextButtons();
    if (buttons & Recording::FOCUS_LOST)
        world.setPaused(true);
    const bool livesKept = (buttons & Recording::LIVES_KEPT) != 0;
    if (livesKept != world.livesNeverRunOut())
        world.setAssists(world.getAssistSpeed(), livesKept);
    for (int t = 0; t < cursor.nextTicks(); t++)
        world.animate();
    world.getControls()->playBack(true,
                                  buttons & ~(Recording::FOCUS_LOST | Recording::LIVES_KEPT | (1u << BUTTON_QUIT)));
    world.userInput();
    cursor.advance();
    if (cursor.atEnd())
        world.getControls()->playBack(false);
}
