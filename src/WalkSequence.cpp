/*
 * Gives the SequencedSprite base the walk's step count and frames from one table, and draws facing
 * the stored direction.
 */
#include "WalkSequence.h"

namespace {

// The standing pose comes between the two strides.
const int FRAMES[] = {0, 3, 0, 4};

}

WalkSequence::WalkSequence(BITMAP* sheet, int width, int height, DIRECTION dir) : SequencedSprite(sheet, width, height)
{
    setDir(dir);
    resetSequence();
}

void WalkSequence::setDir(DIRECTION dir)
{
    // Only the facing changes; the current step stays, so turning does not restart the stride.
    this->dir = dir;
}

int WalkSequence::getTotalSteps()
{
    return tableSteps(FRAMES);
}

int WalkSequence::getSequenceFrame(int step)
{
    return tableFrame(FRAMES, step);
}

void WalkSequence::render(BITMAP* target, int x, int y)
{
    renderFacing(target, x, y, dir);
}
