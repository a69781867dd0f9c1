#include "SequencedSprite.h"

#include "Exception.h"

SequencedSprite::SequencedSprite(BITMAP* sheet, int width, int height) : sprite(nullptr), curStep(0)
{
    // The same checks as the sprite's, made here first so that a bad sheet or
    // size is reported under the sequence's own name.
    if (!sheet)
        throw Exception("SequencedSprite", "Bitmap can't be NULL");
    if (width <= 0 || height <= 0)
        throw Exception("SequencedSprite", "Invalid Sprite Dimensions!");
    sprite = new Sprite(sheet, width, height);
}

SequencedSprite::~SequencedSprite()
{
    delete sprite;
}

void SequencedSprite::resetSequence()
{
    jumpToStep(0);
}

void SequencedSprite::next()
{
    if (curStep < getTotalSteps() - 1)
        jumpToStep(curStep + 1);
    else
        jumpToStep(0);
}

void SequencedSprite::jumpToStep(int step)
{
    if (step < 0 || step >= getTotalSteps())
        return;
    curStep = step;
    sprite->goToFrame(getSequenceFrame(step));
}

void SequencedSprite::render(BITMAP* target, int x, int y)
{
    sprite->draw(target, x, y);
}

void SequencedSprite::renderFacing(BITMAP* target, int x, int y, DIRECTION dir)
{
    sprite->draw(target, x, y, dir == DIR_LEFT, false, 0);
}
