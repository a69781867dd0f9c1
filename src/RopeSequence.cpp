/*
 * Feeds SequencedSprite a two-step table and the facing to draw it with.
 */
#include "RopeSequence.h"

namespace {

// next() moves from step 0, frame 0, to step 1, frame 9, then wraps back to step 0.
const int FRAMES[] = {0, 9};

}

RopeSequence::RopeSequence(BITMAP* sheet, int width, int height, DIRECTION dir) : SequencedSprite(sheet, width, height)
{
    setDir(dir);
    resetSequence();
}

void RopeSequence::setDir(DIRECTION dir)
{
    this->dir = dir;
}

int RopeSequence::getTotalSteps()
{
    return tableSteps(FRAMES);
}

int RopeSequence::getSequenceFrame(int step)
{
    return tableFrame(FRAMES, step);
}

void RopeSequence::render(BITMAP* target, int x, int y)
{
    renderFacing(target, x, y, dir);
}
