// In the air after a jump: frame 6 rising, 7 falling.
// Faces one way; drawn mirrored left-right when facing left.
#ifndef POUNCE_JUMPSEQUENCE_H
#define POUNCE_JUMPSEQUENCE_H

#include "SequencedSprite.h"

class JumpSequence final : public SequencedSprite
{
public:
    JumpSequence(BITMAP* sheet, int width, int height, DIRECTION dir);

    void setDir(DIRECTION dir);
    DIRECTION getDir() const { return dir; }

    int getTotalSteps() override;
    int getSequenceFrame(int step) override;
    void render(BITMAP* target, int x, int y) override;

private:
    DIRECTION dir;
};

#endif
