// Hook thrown upwards and the upward pull: frames 0, 10.
// Faces one way; drawn mirrored left-right when facing left.
#ifndef POUNCE_ROPEUPSEQUENCE_H
#define POUNCE_ROPEUPSEQUENCE_H

#include "SequencedSprite.h"

class RopeUpSequence final : public SequencedSprite
{
public:
    RopeUpSequence(BITMAP* sheet, int width, int height, DIRECTION dir);

    void setDir(DIRECTION dir);
    DIRECTION getDir() const { return dir; }

    int getTotalSteps() override;
    int getSequenceFrame(int step) override;
    void render(BITMAP* target, int x, int y) override;

private:
    DIRECTION dir;
};

#endif
