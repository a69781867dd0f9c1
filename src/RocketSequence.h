// Firing the rocket launcher: frames 12, 12, 12, 13.
// Faces one way; drawn mirrored left-right when facing left.
#ifndef POUNCE_ROCKETSEQUENCE_H
#define POUNCE_ROCKETSEQUENCE_H

#include "SequencedSprite.h"

class RocketSequence final : public SequencedSprite
{
public:
    RocketSequence(BITMAP* sheet, int width, int height, DIRECTION dir);

    void setDir(DIRECTION dir);
    DIRECTION getDir() const { return dir; }

    int getTotalSteps() override;
    int getSequenceFrame(int step) override;
    void render(BITMAP* target, int x, int y) override;

private:
    DIRECTION dir;
};

#endif
