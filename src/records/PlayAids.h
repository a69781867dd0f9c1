// The play aids the player switches on, drawn over the World as its
// PlayOverlay: the timer (the level's and the run's time in play, each
// level's split against the best split on the next pre-level screen, the
// run's splits and the sum of the best ones on the victory screen) and the
// ghost of the level's best game. Borrows the bests and the ghost.
#ifndef POUNCE_PLAYAIDS_H
#define POUNCE_PLAYAIDS_H

#include "PlayOverlay.h"

class Bests;
class Ghost;

class PlayAids : public PlayOverlay
{
public:
    explicit PlayAids(const Bests& bests) : bests(bests) {}

    void showTimer(bool on) { timerShown = on; }
    bool isTimerShown() const { return timerShown; }
    // The ghost to draw, or none.
    void setGhost(const Ghost* shown) { ghost = shown; }

    void drawUnderCat(BITMAP* target, const Viewport& view) const override;
    void drawOver(BITMAP* target, FONT* font, int state) const override;
    unsigned look() const override;

private:
    void drawTimer(BITMAP* target, FONT* font) const;
    void drawLastSplit(BITMAP* target, FONT* font) const;
    void drawRunSplits(BITMAP* target, FONT* font) const;

    const Bests& bests;
    const Ghost* ghost = nullptr;
    bool timerShown = false;
};

#endif
