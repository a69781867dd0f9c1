/*
 * Answers step count and frame lookup from one two-entry table and hands the facing to the base's
 * drawing.
 */
#include "JumpSequence.h"

namespace {

// Rising, then falling.
const int FRAMES[] = {6, 7};

}

JumpSequence::JumpSequence(BITMAP* sheet, int width, int height, DIRECTION dir) : SequencedSprite(sheet, width, height)
{
    setDir(dir);
    resetSequence();
}

void JumpSequence::setDir(DIRECTION dir)
{
    // Turning in mid-air changes the mirroring, not the step.
    this->dir = dir;
}

int JumpSequence::getTotalSteps()
{
    return tableSteps(FRAMES);
}

int JumpSequence::getSequenceFrame(int step)
{
    return tableFrame(FRAMES, step);
}

void JumpSequence::render(BITMAP* target, int x, int y)
{
    renderFacing(target, x, y, dir);
}
