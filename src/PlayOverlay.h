// What the player's records draw over the World's pictures (the timer and
// its splits, the ghost of a best run): the World calls it at fixed moments
// of its drawing and keeps its look in the key of the picture, and never
// learns what is drawn or where it comes from.
#ifndef POUNCE_PLAYOVERLAY_H
#define POUNCE_PLAYOVERLAY_H

struct BITMAP;
struct FONT;
class Viewport;

class PlayOverlay
{
public:
    virtual ~PlayOverlay() = default;

    // In the play view, over the level's solid layer and under the cat.
    virtual void drawUnderCat(BITMAP* target, const Viewport& view) const = 0;
    // Over the screen of a state (a WORLD_STATE) or the play view, under
    // the help board.
    virtual void drawOver(BITMAP* target, FONT* font, int state) const = 0;
    // A number that changes whenever what it draws changes.
    virtual unsigned look() const = 0;
};

#endif
