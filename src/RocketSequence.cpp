/*
 * Plays a fixed table of frames through SequencedSprite, whose stepping calls back here for the
 * step count and each step's frame.
 */
#include "RocketSequence.h"

namespace {

// The launcher is raised for three steps before the final pose.
const int FRAMES[] = {12, 12, 12, 13};

}

RocketSequence::RocketSequence(BITMAP* sheet, int width, int height, DIRECTION dir)
    : SequencedSprite(sheet, width, height)
{
    setDir(dir);
    // The base constructor cannot do this, as getTotalSteps is pure virtual there.
    resetSequence();
}

void RocketSequence::setDir(DIRECTION dir)
{
    this->dir = dir;
}

int RocketSequence::getTotalSteps()
{
    return tableSteps(FRAMES);
}

int RocketSequence::getSequenceFrame(int step)
{
    return tableFrame(FRAMES, step);
}

void RocketSequence::render(BITMAP* target, int x, int y)
{
    renderFacing(target, x, y, dir);
}
