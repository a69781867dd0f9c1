/*
 * Draws the timer, the splits and the ghost over a picture of the game, reading the bests and
 * changing nothing in them. The game's state picks which of the timer's three displays appears,
 * while the ghost is drawn whether the timer is shown or not. What is drawn also feeds look, so a
 * new thing to draw needs its part there too.
 */
#include "records/PlayAids.h"

#include "World.h"
#include "records/Bests.h"
#include "records/Ghost.h"

#include <allegro.h>

#include <string>

namespace {

const int BOX_PADDING = 3;
const int TIMER_Y = 6;
const int SPLIT_Y = 8;
const int RUN_SPLITS_X = 8;
const int RUN_SPLITS_Y = 8;
const int LINE_GAP = 2;

// Ahead of the best split is green, behind it red; a first split or a tie
// is plain.
int splitColour(const Bests::Split& split)
{
    // NONE is tested first, so that it is not compared as if it were a time.
    if (split.bestBefore == Bests::NONE || split.ticks == split.bestBefore)
        return makecol(255, 255, 255);
    return split.ticks < split.bestBefore ? makecol(64, 230, 64) : makecol(255, 72, 72);
}

// The level index counts from 0, so index 2 is written "L3". Without an earlier best there is
// nothing to subtract from, and "(first)" stands in place of the difference.
std::string splitText(const Bests::Split& split)
{
    std::string text = "L" + std::to_string(split.levelIndex + 1) + "  " + BestTimes::clock(split.ticks);
    if (split.bestBefore == Bests::NONE)
        return text + "  (first)";
    const int delta = split.ticks - split.bestBefore;
    return text + "  " + (delta < 0 ? "-" : "+") + BestTimes::clock(delta);
}

void boxedText(BITMAP* target, FONT* font, int x, int y, int colour, const std::string& text)
{
    const int w = text_length(font, text.c_str());
    // rectfill includes both corners, hence the -1: text 40 wide at x 100 gets a box from 97 to
    // 142, which is 46 pixels, 3 to spare on each side.
    rectfill(target, x - BOX_PADDING, y - BOX_PADDING, x + w + BOX_PADDING - 1, y + text_height(font) + BOX_PADDING - 1,
             makecol(0, 0, 0));
    // Background -1 draws the letters alone, leaving the box behind them. The text goes in through
    // "%s" so that a percent sign in it is not taken as a format.
    textprintf_ex(target, font, x, y, colour, -1, "%s", text.c_str());
}

}

void PlayAids::drawUnderCat(BITMAP* target, const Viewport& view) const
{
    if (ghost)
        ghost->draw(target, view);
}

void PlayAids::drawOver(BITMAP* target, FONT* font, int state) const
{
    if (!timerShown)
        return;
    switch (state) {
    case WS_PLAYING: drawTimer(target, font); break;
    case WS_PRELEVEL: drawLastSplit(target, font); break;
    case WS_YOU_WIN: drawRunSplits(target, font); break;
    default: break;
    }
}

// Mixes what the aids show into one number, each part multiplied or shifted so that small changes
// spread over different bits. The times count only while the timer is shown; otherwise they would
// change the number with nothing new to see. A ghost that is not running gives 0 and leaves the
// key as it was.
unsigned PlayAids::look() const
{
    unsigned key = timerShown ? 1u : 0u;
    if (timerShown)
        key ^= (static_cast<unsigned>(bests.levelTicksNow()) * 2654435761u) ^
               (static_cast<unsigned>(bests.runTicksNow()) * 40503u) ^
               (static_cast<unsigned>(bests.runSplits().size()) << 24);
    if (ghost)
        key ^= ghost->look() * 2246822519u;
    return key;
}

// Two lines at the top in the middle: the level's time and the run's.
void PlayAids::drawTimer(BITMAP* target, FONT* font) const
{
    const std::string level = "LEVEL " + BestTimes::clock(bests.levelTicksNow());
    const std::string run = "RUN   " + BestTimes::clock(bests.runTicksNow());
    // Only the level's line is centred; the run's starts at the same x, and its label is padded to
    // the same six characters.
    const int x = (target->w - text_length(font, level.c_str())) / 2;
    const int white = makecol(255, 255, 255);
    boxedText(target, font, x, TIMER_Y, white, level);
    boxedText(target, font, x, TIMER_Y + text_height(font) + LINE_GAP, makecol(192, 192, 192), run);
}

// The split of the level just finished, at the top of the next one's
// screen.
void PlayAids::drawLastSplit(BITMAP* target, FONT* font) const
{
    const std::vector<Bests::Split>& splits = bests.runSplits();
    // back() on an empty vector is undefined, so this must come first.
    if (splits.empty())
        return;
    const std::string text = "Split " + splitText(splits.back());
    boxedText(target, font, (target->w - text_length(font, text.c_str())) / 2, SPLIT_Y, splitColour(splits.back()),
              text);
}

// Every split of the run, its time and the sum of the best splits, in the
// top left corner of the victory screen.
void PlayAids::drawRunSplits(BITMAP* target, FONT* font) const
{
    const std::vector<Bests::Split>& splits = bests.runSplits();
    // Without splits the run's time and the sum are left out as well.
    if (splits.empty())
        return;
    // A box is taller than its text by the padding above and below: with a font 8 high, boxes of
    // 14 stand 16 apart, leaving a gap of 2.
    const int lineH = text_height(font) + LINE_GAP + 2 * BOX_PADDING;
    int y = RUN_SPLITS_Y;
    for (const Bests::Split& split : splits) {
        boxedText(target, font, RUN_SPLITS_X, y, splitColour(split), splitText(split));
        y += lineH;
    }
    const std::string mark = bests.runIsAssisted() ? " (assist)" : "";
    const int white = makecol(255, 255, 255);
    boxedText(target, font, RUN_SPLITS_X, y, white, "Run " + BestTimes::clock(bests.runTicksNow()) + mark);
    const int sum = bests.sumOfBestSplits();
    // y already stands below the last split, where the run's line went, so the sum goes one line
    // further down.
    if (sum != Bests::NONE)
        boxedText(target, font, RUN_SPLITS_X, y + lineH, white, "Sum of best " + BestTimes::clock(sum) + mark);
}
