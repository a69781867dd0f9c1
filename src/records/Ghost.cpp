#include "records/Ghost.h"

#include "Cat.h"
#include "ImgLib.h"
#include "SequencedSprite.h"
#include "Sprite.h"
#include "Viewport.h"
#include "World.h"
#include "records/Playback.h"

#include <allegro.h>

namespace {

// Half of the ghost's colour over half of the level's.
const int GHOST_ALPHA = 128;
// A game that has not reached its level after this many ticks never will:
// a recording holds no more.
const long MOST_TICKS = Recording::MAX_TICKS;

}

Ghost::Ghost(ImgLib& images, const Recording& recorded)
    : game(recorded), buffer(nullptr), world(nullptr), cursor(game), ticksBeforeInput(0), levelIndex(-1), running(false)
{
    silence.setMusicMuted(true);
    silence.setFxVolume(0);
    buffer = create_bitmap(480, 320);
    try {
        world = new World(&images, &silence, buffer, false);
    } catch (...) {
        destroy_bitmap(buffer);
        throw;
    }
    world->setControls(&recordedKeys);
    world->setItemSource([this]() { return cursor.nextDraw(); });
    // Its deaths never end its game: a ghost is only a picture.
    world->setAssists(World::FULL_SPEED, true);
    beginAsRecorded(*world, game);
    beginFrame();
}

Ghost::~Ghost()
{
    delete world;
    destroy_bitmap(buffer);
    silence.unloadAll();
}

// A frame of the recording: the shell's pause for a lost focus, its ticks,
// then its buttons, as the game's loop ran them.
void Ghost::beginFrame()
{
    if (cursor.atEnd())
        return;
    ticksBeforeInput = cursor.nextTicks();
    if (cursor.nextButtons() & Recording::FOCUS_LOST)
        world->setPaused(true);
}

// The input frames due before the next tick, so that whether that tick is
// on the clock is read as the game's loop would read it.
void Ghost::takeDueInput()
{
    while (!cursor.atEnd() && ticksBeforeInput == 0) {
        recordedKeys.playBack(true, cursor.nextButtons() &
                                        ~(Recording::FOCUS_LOST | Recording::LIVES_KEPT | (1u << BUTTON_QUIT)));
        world->userInput();
        cursor.advance();
        beginFrame();
    }
}

bool Ghost::runOneTick()
{
    takeDueInput();
    if (cursor.atEnd())
        return false;
    world->animate();
    ticksBeforeInput--;
    return true;
}

// The rule the best times count a level's ticks by.
bool Ghost::onTheClock() const
{
    return world->getGameState() == WS_PLAYING && !world->isPaused() && !world->isHelpShown() &&
           world->getLevelIndex() == levelIndex;
}

bool Ghost::reach(int level, int item)
{
    levelIndex = level;
    running = false;
    for (long t = 0; t < MOST_TICKS; t++) {
        takeDueInput();
        if (onTheClock() && world->getCat()->getCurItem() == item) {
            running = true;
            return true;
        }
        if (!runOneTick())
            return false;
    }
    return false;
}

void Ghost::step()
{
    if (!running)
        return;
    for (long t = 0; t < MOST_TICKS; t++) {
        takeDueInput();
        const bool counted = onTheClock();
        if (!runOneTick()) {
            running = false;
            return;
        }
        if (counted)
            break;
    }
    // Out of its level (its exit, or the end of its game): gone.
    if (world->getGameState() != WS_PLAYING || world->getLevelIndex() != levelIndex)
        running = false;
}

int Ghost::catX() const
{
    return world->getCat()->getX();
}

int Ghost::catY() const
{
    return world->getCat()->getY();
}

void Ghost::draw(BITMAP* target, const Viewport& view) const
{
    if (!running)
        return;
    const Cat* cat = world->getCat();
    SequencedSprite* sequence = cat->getCurrentSequence();
    if (!sequence || !view.isInsideView(cat->getX(), cat->getY(), cat->getW(), cat->getH()))
        return;
    const Sprite* sprite = sequence->getSprite();
    BITMAP* picture = create_bitmap(sprite->getWidth(), sprite->getHeight());
    if (!picture)
        return;
    clear_to_color(picture, bitmap_mask_color(picture));
    sequence->render(picture, 0, 0);
    set_trans_blender(0, 0, 0, GHOST_ALPHA);
    draw_trans_sprite(target, picture, view.MapX_to_ViewX(cat->getX()), view.MapY_to_ViewY(cat->getY()));
    destroy_bitmap(picture);
}

unsigned Ghost::look() const
{
    if (!running)
        return 0;
    const Cat* cat = world->getCat();
    const SequencedSprite* sequence = cat->getCurrentSequence();
    const unsigned frame = static_cast<unsigned>(sequence ? sequence->getSprite()->getCurFrame() : 0);
    return 1u + ((static_cast<unsigned>(cat->getX()) * 73856093u) ^ (static_cast<unsigned>(cat->getY()) * 19349663u) ^
                 (frame * 83492791u) ^ (static_cast<unsigned>(cat->getAction()) << 27));
}
