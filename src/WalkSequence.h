// Walking: frames 0, 3, 0, 4 in a loop.
// Faces one way; drawn mirrored left-right when facing left.
#ifndef POUNCE_WALKSEQUENCE_H
#define POUNCE_WALKSEQUENCE_H

#include "SequencedSprite.h"

class WalkSequence final : public SequencedSprite
{
public:
    WalkSequence(BITMAP* sheet, int width, int height, DIRECTION dir);

    void setDir(DIRECTION dir);
    DIRECTION getDir() const { return dir; }

    int getTotalSteps() override;
    int getSequenceFrame(int step) override;
    void render(BITMAP* target, int x, int y) override;

private:
    DIRECTION dir;
};

#endif
