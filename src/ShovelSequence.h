// Digging: frames 15, 16.
// Faces one way; drawn mirrored left-right when facing left.
#ifndef POUNCE_SHOVELSEQUENCE_H
#define POUNCE_SHOVELSEQUENCE_H

#include "SequencedSprite.h"

class ShovelSequence final : public SequencedSprite
{
public:
    ShovelSequence(BITMAP* sheet, int width, int height, DIRECTION dir);

    void setDir(DIRECTION dir);
    DIRECTION getDir() const { return dir; }

    int getTotalSteps() override;
    int getSequenceFrame(int step) override;
    void render(BITMAP* target, int x, int y) override;

private:
    DIRECTION dir;
};

#endif
