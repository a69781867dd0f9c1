#include "World.h"

#include "Cat.h"
#include "Exception.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "LevelFactory.h"
#include "Map.h"
#include "Projectile.h"
#include "SequencedSprite.h"
#include "Tileset.h"
#include "Viewport.h"

#include <allegro.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tick counter wraps at 100; the screens' prompts blink by it.
const int TICK_COUNTER_WRAP = 100;

const int GRAVITY = 2;
// Largest distance on either axis between the hook and its launch point.
const int HOOK_RANGE = 320;

const int ITEM_TILE_SIZE = 32;

const int START_LIVES = 3;

const char* const FONT_FILE = "res\\font.bmp";

const MUSIC_ID LEVEL_TUNES[] = {MUSIC_MEADOW, MUSIC_CAVES, MUSIC_DEEP};
const int LEVEL_TUNE_COUNT = sizeof LEVEL_TUNES / sizeof LEVEL_TUNES[0];

// The camera: the free zone is the central half of the view; outside it the
// camera covers a quarter of the excess per tick, so it eases toward the point.
const int FREE_ZONE_MARGIN_DIVISOR = 4;   // the zone starts a quarter in from each edge
const int CAMERA_EASING_DIVISOR = 4;      // a quarter of the excess per tick
// Looking ahead, the zone moves an eighth of the view against the way the
// cat faces, so that more of what lies ahead is in view.
const int LOOK_AHEAD_DIVISOR = 8;

}

World::World(ImgLib* imageLibrary, FXLib* fxLib, BITMAP* targetDisplay, bool seedRandom)
    : imageLibrary(imageLibrary), fxLib(fxLib), targetDisplay(targetDisplay), levelFactory(nullptr), curLevel(nullptr),
      gameState(WS_SWITCHING), cat(nullptr), tickCounter(0), textFont(nullptr), spaceReleased(true),
      useKeyReleased(true), pauseKeyReleased(true), paused(false), levelIndex(-1), itemTileset(nullptr), playChanges(0),
      drawnOnce(false), drawnKey(), gameKeys(), buttons(&gameKeys), restartReleased(true), restartAsked(false),
      helpReleased(true), helpShown(false), helpHint(false), itemChoice(ITEM_RANDOM)
{
    if (!imageLibrary)
        throw Exception("World", "No image library = No World. Period.");
    if (!targetDisplay)
        throw Exception("World", "Target Display can't be NULL");
    if (!fxLib)
        throw Exception("World", "A world without sound is not a real World.");

    if (seedRandom)
        srand(static_cast<unsigned>(time(nullptr)));

    // The library cuts the glyphs from the picture without looking at its
    // size, and one of negative size crashes it; such a picture is no font,
    // like a missing one. The picture is read once, as the library's font
    // loader reads it: a picture of 256 colours stays one, and its glyphs
    // are cut as they are.
    FONT* loadedFont = nullptr;
    const int conversion = get_color_conversion();
    set_color_conversion(COLORCONV_MOST | COLORCONV_KEEP_TRANS);
    BITMAP* glyphs = ImgLib::loadPicture(FONT_FILE);
    set_color_conversion(conversion);
    if (glyphs) {
        loadedFont = grab_font_from_bitmap(glyphs);
        destroy_bitmap(glyphs);
    }

    // A World that cannot be completed releases what it has built so far, by
    // way of these local owners: the caller only gets the exception.
    std::unique_ptr<FONT, decltype(&destroy_font)> ownFont(loadedFont, destroy_font);
    auto ownCat = std::make_unique<Cat>(this);
    auto ownItemTileset = std::make_unique<Tileset>(imageLibrary->getImg(IMG_ITEMSET), ITEM_TILE_SIZE, ITEM_TILE_SIZE);
    auto ownLevelFactory = std::make_unique<LevelFactory>(imageLibrary);
    textFont = loadedFont ? ownFont.release() : font;
    cat = ownCat.release();
    itemTileset = ownItemTileset.release();
    levelFactory = ownLevelFactory.release();

    setGameState(WS_START);
}

World::~World()
{
    destroyCurLevel();
    if (textFont != font)
        destroy_font(textFont);
    delete cat;
    delete itemTileset;
    delete levelFactory;
}

MUSIC_ID tuneFor(WORLD_STATE state, int levelIndex)
{
    switch (state) {
    case WS_START: return MUSIC_TITLE;
    case WS_PRELEVEL:
    case WS_PLAYING: return levelIndex >= 0 && levelIndex < LEVEL_TUNE_COUNT ? LEVEL_TUNES[levelIndex] : MUSIC_NONE;
    case WS_GAME_OVER: return MUSIC_GAME_OVER;
    case WS_YOU_WIN: return MUSIC_VICTORY;
    default: return MUSIC_NONE;
    }
}

void World::setPaused(bool on)
{
    const bool next = on && gameState == WS_PLAYING;
    if (next == paused)
        return;
    playChanges++;
    paused = next;
    // The music holds with the game and goes on from the same note.
    if (paused)
        fxLib->pauseMusic();
    else
        fxLib->resumeMusic();
}

void World::setAssists(int speedPercent, bool livesNeverRunOut)
{
    assistSpeed = speedPercent;
    infiniteLives = livesNeverRunOut;
    playChanges++;
}

void World::setGameState(WORLD_STATE state)
{
    setPaused(false);
    playChanges++;
    gameState = WS_SWITCHING;
    destroyCurLevel();
    restartAsked = false;

    WORLD_STATE result = state;
    switch (state) {
    case WS_START:
        levelIndex = -1;
        cat->setLives(START_LIVES);
        break;
    case WS_PLAYING:
        if (levelIndex >= 0)
            switchToLevel(static_cast<LEVEL_ENUM>(levelIndex));
        break;
    case WS_NEXT_LEVEL:
        if (levelIndex == lastLevelPlayed()) {
            result = WS_YOU_WIN;
        } else {
            levelIndex = (levelIndex >= 0 && levelIndex < lastLevelPlayed()) ? levelIndex + 1 : firstLevel;
            int item = itemChoice;
            if (item == ITEM_RANDOM)
                item = (itemSource ? itemSource() : rand()) % PLAYER_ITEM_COUNT;
            cat->setCurItem(static_cast<PLAYER_ITEM>(item));
            result = WS_PRELEVEL;
        }
        break;
    default: break;
    }

    gameState = result;
    tickCounter = 0;
    // A rebuild of the same level asks for the tune that is already on, which
    // then plays on where it is.
    // The player's own levels take the built-in tunes in turn.
    MUSIC_ID tune = tuneFor(gameState, levelIndex >= 0 ? levelIndex % LEVEL_TUNE_COUNT : levelIndex);
    // A pack's level may name a tune of its own.
    if ((gameState == WS_PRELEVEL || gameState == WS_PLAYING) && levelIndex >= 0 &&
        levelIndex < static_cast<int>(levelTunes.size()) && levelTunes[levelIndex] != MUSIC_NONE)
        tune = levelTunes[levelIndex];
    fxLib->playMusic(tune);
}

void World::setLevelRange(int first, int last)
{
    firstLevel = first >= 0 && first < levelFactory->levelCount() ? first : 0;
    lastLevel = last >= firstLevel && last < levelFactory->levelCount() ? last : -1;
}

int World::getLevelCount() const
{
    return levelFactory->levelCount();
}

// The last level of the range; the set's last when none is set.
int World::lastLevelPlayed() const
{
    return lastLevel >= 0 && lastLevel < levelFactory->levelCount() ? lastLevel : levelFactory->levelCount() - 1;
}

void World::setOwnLevels(const std::vector<std::vector<unsigned char>>& maps)
{
    levelFactory->setOwnLevels(maps);
}

// Either changes the play view at once, as a tick would.
void World::setPlayHud(bool on)
{
    playHud = on;
    playChanges++;
}

void World::setLookAhead(bool on)
{
    lookAhead = on;
    playChanges++;
}

void World::setCentreSmallLevels(bool on)
{
    centreSmallLevels = on;
    playChanges++;
}

void World::setItemChoice(int item)
{
    itemChoice = item >= 0 && item < PLAYER_ITEM_COUNT ? item : ITEM_RANDOM;
}

void World::destroyCurLevel()
{
    delete curLevel;
    curLevel = nullptr;
}

void World::switchToLevel(LEVEL_ENUM level)
{
    destroyCurLevel();
    curLevel = levelFactory->createLevel(level);
    if (!curLevel)
        return;   // the factory has told the player; play goes on without a level

    Tileset* tiles = curLevel->getMap()->getTileset();
    cat->setPosition(curLevel->getSpawnX() * tiles->getTileW(), curLevel->getSpawnY() * tiles->getTileH());

    Viewport* view = curLevel->getViewport();
    view->setViewSize(targetDisplay->w, targetDisplay->h);
    view->setViewXY(0, 0);
}

void World::animate()
{
    // Paused, not even the counter moves: play goes on from the very tick
    // it stopped at.
    if (paused)
        return;
    tickCounter = (tickCounter + 1) % TICK_COUNTER_WRAP;
    // Play holds while the player reads the help.
    if (gameState == WS_PLAYING && !helpShown) {
        playTick();
        playChanges++;
    }
}

void World::playTick()
{
    if (restartAsked)
        askRestart();
    cat->animate();
    if (Projectile* flying = cat->getProjectile())
        flying->animate();
    cat->setSpeed(cat->getSpeedX(), cat->getSpeedY() + GRAVITY);

    if (!curLevel)
        return;
    curLevel->animate();

    if (cat->getAction() == ACTION_DEAD) {
        // The death took its life; with lives that never run out it comes back.
        if (infiniteLives)
            cat->setLives(START_LIVES);
        setGameState(cat->getLives() > 0 ? WS_PLAYING : WS_GAME_OVER);
        cat->setAction(ACTION_RESET);
        return;
    }
    if (cat->getAction() == ACTION_EXIT) {
        setGameState(WS_NEXT_LEVEL);
        cat->setAction(ACTION_RESET);
        return;
    }

    if (Projectile* p = cat->getProjectile()) {
        // The camera follows the projectile, also in the tick in which it
        // ended (and was deleted).
        const int px = p->getX();
        const int py = p->getY();
        projectileHits(p);
        camFollows(px, py);
    } else {
        camFollows(cat->getX(), cat->getY());
    }
}

// What the projectile's cell does to it: a solid tile ends it (a rocket
// blowing up an explodable one), and a hook past its range or on a hookable
// foreground drops or catches. Ending it deletes it: p is gone afterwards.
void World::projectileHits(Projectile* p)
{
    const int px = p->getX();
    const int py = p->getY();
    Map* map = curLevel->getMap();
    const int col = px / map->getTileset()->getTileW();
    const int row = py / map->getTileset()->getTileH();

    if (map->getTile(LAYER_SOLID, col, row) != EMPTY_TILE) {
        if (p->getType() == MISSILE_ROCKET) {
            if (map->getTileFlag(LAYER_SOLID, col, row) == TILEFLAG_EXPLODABLE)
                map->setTile(EMPTY_TILE, LAYER_SOLID, col, row);
            cat->destroyProjectile();
            fxLib->playFx(FX_EXPLOSION);
        } else {
            cat->stopHook(false);
        }
    } else if (p->getType() == MISSILE_HOOK) {
        if (abs(px - p->getOrigX()) > HOOK_RANGE || abs(py - p->getOrigY()) > HOOK_RANGE) {
            cat->stopHook(false);
        } else if (map->getTileFlag(LAYER_FOREGROUND, col, row) == TILEFLAG_HOOKABLE) {
            fxLib->playFx(FX_CLICK);
            cat->stopHook(true);
        }
    }
}

void World::camFollows(int x, int y)
{
    if (!curLevel)
        return;
    Viewport* view = curLevel->getViewport();
    const int vx = view->MapX_to_ViewX(x);
    const int vy = view->MapY_to_ViewY(y);
    const int w = view->getViewW();
    const int h = view->getViewH();

    const int m = FREE_ZONE_MARGIN_DIVISOR;
    const int ahead = lookAhead ? (cat->facesRight() ? -w : w) / LOOK_AHEAD_DIVISOR : 0;
    const int left = w / m + ahead - vx;
    const int right = vx - ((m - 1) * w) / m - ahead;
    const int up = h / m - vy;
    const int down = vy - ((m - 1) * h) / m;

    if (left > 0)
        view->scroll_left(left / CAMERA_EASING_DIVISOR);
    if (right > 0)
        view->scroll_right(right / CAMERA_EASING_DIVISOR);
    if (up > 0)
        view->scroll_up(up / CAMERA_EASING_DIVISOR);
    if (down > 0)
        view->scroll_down(down / CAMERA_EASING_DIVISOR);
}

void World::userInput()
{
    buttons->read();
    if (isDown(BUTTON_QUIT)) {
        setGameState(WS_QUIT);
        return;
    }
    if (!isDown(BUTTON_JUMP))
        spaceReleased = true;
    if (!isDown(BUTTON_GO_ON))
        goOnReleased = true;
    if (!isDown(BUTTON_ITEM))
        useKeyReleased = true;
    if (!isDown(BUTTON_RESTART))
        restartReleased = true;
    if (!isDown(BUTTON_HELP))
        helpReleased = true;
    if (!pauseKeyDown())
        pauseKeyReleased = true;

    // A held jump button acts once: it must be seen up before it acts again.
    const bool spacePress = isDown(BUTTON_JUMP) && spaceReleased;
    // Every screen goes on with the jump button, or Space or Enter beside it.
    const bool goOnPress = spacePress || (isDown(BUTTON_GO_ON) && goOnReleased);
    // Restart and help act in the frame they go down, whatever the screen:
    // a restart key held from the pre-level screen into play does nothing.
    const bool restartPress = isDown(BUTTON_RESTART) && restartReleased;
    if (isDown(BUTTON_RESTART))
        restartReleased = false;
    const bool helpPress = isDown(BUTTON_HELP) && helpReleased;
    if (isDown(BUTTON_HELP))
        helpReleased = false;

    if (helpPress) {
        helpShown = !helpShown;
        return;
    }
    if (helpShown) {
        // The keys that go on also close the help, so that it is never a trap.
        if (goOnPress) {
            goOnSpent(spacePress);
            helpShown = false;
        }
        return;
    }

    switch (gameState) {
    case WS_START:
        if (goOnPress) {
            goOnSpent(spacePress);
            setGameState(WS_NEXT_LEVEL);
        }
        break;
    case WS_PRELEVEL:
        if (goOnPress) {
            goOnSpent(spacePress);
            setGameState(WS_PLAYING);
        }
        break;
    case WS_PLAYING:
        if (pauseKeyDown() && pauseKeyReleased) {
            pauseKeyReleased = false;
            setPaused(!paused);
        }
        // Paused, the play keys wait: a restart pressed now is spent.
        if (!paused)
            playInput(restartPress);
        break;
    case WS_GAME_OVER:
    case WS_YOU_WIN:
        if (goOnPress) {
            goOnSpent(spacePress);
            setGameState(WS_START);
        }
        break;
    default: break;
    }
}

// The keys that went on must be let go before they act again: held from the
// pre-level screen into play, the jump does not jump, and Space put on the
// item does not use it.
void World::goOnSpent(bool byJump)
{
    if (byJump)
        spaceReleased = false;
    if (isDown(BUTTON_GO_ON))
        goOnReleased = false;
    if (!byJump && isDown(BUTTON_ITEM))
        useKeyReleased = false;
}

void World::playInput(bool restartPress)
{
    // Asked first, so that a jump in the same frame does not put it off.
    // Without a level there is nothing to play again.
    if (restartPress && curLevel)
        restartAsked = true;
    if (restartAsked)
        askRestart();

    cat->setUPPressed(isDown(BUTTON_UP));

    const CAT_ACTION action = cat->getAction();
    if (action == ACTION_JUMP || action == ACTION_WALK || action == ACTION_IDLE) {
        if (isDown(BUTTON_RIGHT))
            cat->goRight();
        else if (isDown(BUTTON_LEFT))
            cat->goLeft();
        else
            cat->setAction(ACTION_IDLE);
    }

    // The latches are spent whether or not the cat takes the request.
    if (isDown(BUTTON_JUMP) && spaceReleased) {
        spaceReleased = false;
        cat->setAction(ACTION_JUMP);
    }
    if (isDown(BUTTON_ITEM) && useKeyReleased) {
        useKeyReleased = false;
        cat->setAction(ACTION_USE_ITEM);
    }
}

// A restart is a death: the cat dies through its own action machine, with
// its sound and its animation, and the play tick takes the life and builds
// the level again, or ends the game, as after any death. A cat already dying
// dies once.
void World::askRestart()
{
    cat->setAction(ACTION_DYING);
    const CAT_ACTION action = cat->getAction();
    if (action == ACTION_DYING || action == ACTION_DEAD || action == ACTION_EXIT)
        restartAsked = false;
}

bool World::isDown(BUTTON button) const
{
    return buttons->isDown(button);
}

// The one place the pause keys are read: the player's pause key, the Pause
// key and the pad's Start.
bool World::pauseKeyDown() const
{
    return isDown(BUTTON_PAUSE);
}
