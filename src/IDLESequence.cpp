/*
 * Supplies a one-entry frame table and the facing; the drawing itself is left to SequencedSprite.
 */
#include "IDLESequence.h"

namespace {

const int FRAMES[] = {0};

}

IDLESequence::IDLESequence(BITMAP* sheet, int width, int height, DIRECTION dir) : SequencedSprite(sheet, width, height)
{
    setDir(dir);
    resetSequence();
}

void IDLESequence::setDir(DIRECTION dir)
{
    // Only the drawing depends on the facing, so turning does not restart the sequence.
    this->dir = dir;
}

int IDLESequence::getTotalSteps()
{
    return tableSteps(FRAMES);
}

int IDLESequence::getSequenceFrame(int step)
{
    return tableFrame(FRAMES, step);
}

void IDLESequence::render(BITMAP* target, int x, int y)
{
    renderFacing(target, x, y, dir);
}
