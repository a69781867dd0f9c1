/*
 * Supplies the two-frame table of the dying animation, which Cat advances by one step a tick and
 * then holds on its last step until the action ends.
 */
#include "DeathSequence.h"

namespace {

const int FRAMES[] = {1, 2};

}

DeathSequence::DeathSequence(BITMAP* sheet, int width, int height, DIRECTION dir)
    : SequencedSprite(sheet, width, height)
{
    setDir(dir);
    resetSequence();
}

void DeathSequence::setDir(DIRECTION dir)
{
    this->dir = dir;
}

int DeathSequence::getTotalSteps()
{
    return tableSteps(FRAMES);
}

int DeathSequence::getSequenceFrame(int step)
{
    return tableFrame(FRAMES, step);
}

void DeathSequence::render(BITMAP* target, int x, int y)
{
    renderFacing(target, x, y, dir);
}
