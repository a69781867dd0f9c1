// Hook thrown sideways and the sideways pull: frames 0, 9.
// Faces one way; drawn mirrored left-right when facing left.
#ifndef POUNCE_ROPESEQUENCE_H
#define POUNCE_ROPESEQUENCE_H

#include "SequencedSprite.h"

class RopeSequence final : public SequencedSprite
{
public:
    RopeSequence(BITMAP* sheet, int width, int height, DIRECTION dir);

    void setDir(DIRECTION dir);
    DIRECTION getDir() const { return dir; }

    int getTotalSteps() override;
    int getSequenceFrame(int step) override;
    void render(BITMAP* target, int x, int y) override;

private:
    DIRECTION dir;
};

#endif
