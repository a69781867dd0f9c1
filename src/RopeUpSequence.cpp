/*
 * Gives SequencedSprite's stepping its two frames and draws the current one by facing.
 */
#include "RopeUpSequence.h"

namespace {

const int FRAMES[] = {0, 10};

}

RopeUpSequence::RopeUpSequence(BITMAP* sheet, int width, int height, DIRECTION dir)
    : SequencedSprite(sheet, width, height)
{
    setDir(dir);
    resetSequence();
}

void RopeUpSequence::setDir(DIRECTION dir)
{
    // Leaves the current step alone; the facing is read anew at each render, so a turn shows
    // mid-animation.
    this->dir = dir;
}

int RopeUpSequence::getTotalSteps()
{
    return tableSteps(FRAMES);
}

int RopeUpSequence::getSequenceFrame(int step)
{
    return tableFrame(FRAMES, step);
}

void RopeUpSequence::render(BITMAP* target, int x, int y)
{
    renderFacing(target, x, y, dir);
}
