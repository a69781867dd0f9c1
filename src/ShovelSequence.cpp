/*
 * Hands SequencedSprite a two-frame table to step through and a facing to draw with.
 */
#include "ShovelSequence.h"

namespace {

// The sheet needs at least 17 frames: Sprite::goToFrame ignores a number past its last, and the
// old picture would stay.
const int FRAMES[] = {15, 16};

}

ShovelSequence::ShovelSequence(BITMAP* sheet, int width, int height, DIRECTION dir)
    : SequencedSprite(sheet, width, height)
{
    setDir(dir);
    resetSequence();
}

void ShovelSequence::setDir(DIRECTION dir)
{
    this->dir = dir;
}

int ShovelSequence::getTotalSteps()
{
    return tableSteps(FRAMES);
}

int ShovelSequence::getSequenceFrame(int step)
{
    return tableFrame(FRAMES, step);
}

void ShovelSequence::render(BITMAP* target, int x, int y)
{
    renderFacing(target, x, y, dir);
}
