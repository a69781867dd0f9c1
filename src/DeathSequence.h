// Dying: frames 1, 2.
// Faces one way; drawn mirrored left-right when facing left.
#ifndef POUNCE_DEATHSEQUENCE_H
#define POUNCE_DEATHSEQUENCE_H

#include "SequencedSprite.h"

class DeathSequence final : public SequencedSprite
{
public:
    DeathSequence(BITMAP* sheet, int width, int height, DIRECTION dir);

    void setDir(DIRECTION dir);
    DIRECTION getDir() const { return dir; }

    int getTotalSteps() override;
    int getSequenceFrame(int step) override;
    void render(BITMAP* target, int x, int y) override;

private:
    DIRECTION dir;
};

#endif
