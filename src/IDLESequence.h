// Standing still: one step, frame 0.
// Faces one way; drawn mirrored left-right when facing left.
#ifndef POUNCE_IDLESEQUENCE_H
#define POUNCE_IDLESEQUENCE_H

#include "SequencedSprite.h"

class IDLESequence final : public SequencedSprite
{
public:
    IDLESequence(BITMAP* sheet, int width, int height, DIRECTION dir);

    void setDir(DIRECTION dir);
    DIRECTION getDir() const { return dir; }

    int getTotalSteps() override;
    int getSequenceFrame(int step) override;
    void render(BITMAP* target, int x, int y) override;

private:
    DIRECTION dir;
};

#endif
