// A short, fixed animation: numbered steps, each showing one frame of a Sprite.
// Owns the Sprite. The eight concrete sequences fix the steps and the facing;
// owners keep and delete them through their concrete classes, so the
// destructor here is protected and not virtual.
#ifndef POUNCE_SEQUENCEDSPRITE_H
#define POUNCE_SEQUENCEDSPRITE_H

#include "Sprite.h"

struct BITMAP;

enum DIRECTION
{
    DIR_RIGHT = 0,
    DIR_LEFT = 1
};

class SequencedSprite
{
public:
    SequencedSprite(const SequencedSprite&) = delete;
    SequencedSprite& operator=(const SequencedSprite&) = delete;

    void resetSequence();
    void next();
    void jumpToStep(int step);
    int getCurStep() const { return curStep; }
    Sprite* getSprite() const { return sprite; }

    virtual int getTotalSteps() = 0;
    virtual int getSequenceFrame(int step) = 0;
    virtual void render(BITMAP* target, int x, int y);

protected:
    SequencedSprite(BITMAP* sheet, int width, int height);
    ~SequencedSprite();

    // The sheet's frames face right; a sequence facing left draws its frame
    // mirrored left-right in the same rectangle.
    void renderFacing(BITMAP* target, int x, int y, DIRECTION dir);

    // A concrete sequence's steps are one table of frame numbers. A step
    // outside the table answers frame 0, the standing pose, rather than
    // reading past the table.
    template <int N> static int tableSteps(const int (&)[N]) { return N; }
    template <int N> static int tableFrame(const int (&frames)[N], int step)
    {
        return step >= 0 && step < N ? frames[step] : 0;
    }

private:
    Sprite* sprite;
    int curStep;
};

#endif
