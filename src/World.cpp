#include "World.h"

#include "BestTimes.h"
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

// The tick counter wraps at 100; prompts show while counter mod 12 is 0..5,
// so they blink at 300 ms on, 300 ms off, and every screen opens visible.
const int TICK_COUNTER_WRAP = 100;
const int BLINK_PERIOD = 12;
const int BLINK_VISIBLE_TICKS = 6;

const int GRAVITY = 2;
// Largest distance on either axis between the hook and its launch point.
const int HOOK_RANGE = 320;

const int ITEM_TILE_SIZE = 32;
const int ITEM_ICON_X = 224;
const int ITEM_ICON_Y = 160;
const int LIFE_ICON_TILE = 3;
const int LIFE_ICONS_X = 10;
const int LIFE_ICONS_Y = 10;

const char* const FONT_FILE = "res\\font.bmp";

// The title's hint and the help board over any screen.
const char* const HELP_HINT = "F1: How to play";
const int HELP_HINT_X = 8;
const int HELP_HINT_Y = 302;
const char* const HELP_TITLE = "How to play (F1 or jump to close)";
const int HELP_MARGIN = 10;
const int HELP_LINE_GAP = 3;
const int HELP_KEY_COLUMN_W = 150;

// The pause overlay: a dark band across the middle of the play view.
const int PAUSE_BAND_Y = 120;
const int PAUSE_BAND_H = 80;
const char* const PAUSE_TITLE = "PAUSED";
const char* const PAUSE_HINT = "%s to go on - Esc to quit";   // the pause key's name

// The best times: below the pre-level prompt and icon, and left of the
// victory prompt.
const int PRELEVEL_BEST_Y = 285;
const int VICTORY_TIME_X = 8;
const int VICTORY_TIME_Y = 295;

const int PLAYER_ITEM_COUNT = 3;

struct ScreenLook
{
    IMG_ID picture;
    const char* prompt;
    int x;
    int y;
    int grey;   // the prompts are white or light grey
};

const ScreenLook TITLE_SCREEN = {IMG_START, "[Press Space]", 270, 295, 255};
const ScreenLook PRELEVEL_SCREEN = {IMG_PRELEVEL, "[Press it Again]", 120, 245, 192};
const ScreenLook GAME_OVER_SCREEN = {IMG_GAMEOVER, "[AGAIN!!]", 270, 295, 255};
const ScreenLook YOU_WIN_SCREEN = {IMG_YOUWIN, "[TAKE THAT!]", 270, 295, 192};

const ScreenLook* screenOf(WORLD_STATE state)
{
    switch (state) {
    case WS_START: return &TITLE_SCREEN;
    case WS_PRELEVEL: return &PRELEVEL_SCREEN;
    case WS_GAME_OVER: return &GAME_OVER_SCREEN;
    case WS_YOU_WIN: return &YOU_WIN_SCREEN;
    default: return nullptr;
    }
}

bool promptShownAt(int tickCounter)
{
    return tickCounter % BLINK_PERIOD < BLINK_VISIBLE_TICKS;
}

const MUSIC_ID LEVEL_TUNES[] = {MUSIC_MEADOW, MUSIC_CAVES, MUSIC_DEEP};
const int LEVEL_TUNE_COUNT = sizeof LEVEL_TUNES / sizeof LEVEL_TUNES[0];

int skyColour()
{
    return makecol(86, 198, 226);
}
int ropeColour()
{
    return makecol(140, 106, 3);
}

// The camera: the free zone is the central half of the view; outside it the
// camera covers a quarter of the excess per tick, so it eases toward the point.
const int FREE_ZONE_MARGIN_DIVISOR = 4;   // the zone starts a quarter in from each edge
const int CAMERA_EASING_DIVISOR = 4;      // a quarter of the excess per tick

}

bool World::CatLook::operator==(const CatLook& o) const
{
    return action == o.action && sequence == o.sequence && step == o.step && frame == o.frame && x == o.x && y == o.y &&
           projectile == o.projectile && lives == o.lives && trackingMode == o.trackingMode &&
           ropeOffset == o.ropeOffset && ropeTarget == o.ropeTarget;
}

World::CatLook World::lookOf(const Cat& cat)
{
    const SequencedSprite* sequence = cat.getCurrentSequence();
    return {cat.getAction(),
            sequence,
            sequence ? sequence->getCurStep() : 0,
            sequence ? sequence->getSprite()->getCurFrame() : 0,
            cat.getX(),
            cat.getY(),
            cat.getProjectile(),
            cat.getLives(),
            cat.getTrackingMode(),
            cat.getRopeOffset(),
            cat.getRopeTarget()};
}

World::World(ImgLib* imageLibrary, FXLib* fxLib, BITMAP* targetDisplay, bool seedRandom)
    : imageLibrary(imageLibrary), fxLib(fxLib), targetDisplay(targetDisplay), levelFactory(nullptr), curLevel(nullptr),
      gameState(WS_SWITCHING), cat(nullptr), tickCounter(0), textFont(nullptr), spaceReleased(true),
      useKeyReleased(true), pauseKeyReleased(true), paused(false), levelIndex(-1), itemTileset(nullptr), playChanges(0),
      drawnOnce(false), drawnKey(), buttons(nullptr), restartReleased(true), restartAsked(false), helpReleased(true),
      helpShown(false), helpHint(false), itemChoice(ITEM_RANDOM)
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
        cat->setLives(3);
        break;
    case WS_PLAYING:
        if (levelIndex >= 0)
            switchToLevel(static_cast<LEVEL_ENUM>(levelIndex));
        break;
    case WS_NEXT_LEVEL:
        if (levelIndex == levelFactory->levelCount() - 1) {
            result = WS_YOU_WIN;
        } else {
            levelIndex = (levelIndex >= 0 && levelIndex < levelFactory->levelCount() - 1) ? levelIndex + 1 : 0;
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
    fxLib->playMusic(tuneFor(gameState, levelIndex >= 0 ? levelIndex % LEVEL_TUNE_COUNT : levelIndex));
}

void World::setOwnLevels(const std::vector<std::vector<unsigned char>>& maps)
{
    levelFactory->setOwnLevels(maps);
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
    const int left = w / m - vx;
    const int right = vx - ((m - 1) * w) / m;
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
    if (buttons)
        buttons->read();
    if (isDown(BUTTON_QUIT)) {
        setGameState(WS_QUIT);
        return;
    }
    if (!isDown(BUTTON_JUMP))
        spaceReleased = true;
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
        // The jump button also closes the help, so that it is never a trap.
        if (spacePress) {
            spaceReleased = false;
            helpShown = false;
        }
        return;
    }

    switch (gameState) {
    case WS_START:
        if (spacePress) {
            spaceReleased = false;
            setGameState(WS_NEXT_LEVEL);
        }
        break;
    case WS_PRELEVEL:
        if (spacePress) {
            spaceReleased = false;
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
        if (spacePress) {
            spaceReleased = false;
            setGameState(WS_START);
        }
        break;
    default: break;
    }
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

// Without a source of buttons (a World no player drives) none is down.
bool World::isDown(BUTTON button) const
{
    return buttons && buttons->isDown(button);
}

// The one place the pause keys are read: the player's pause key, the Pause
// key and the pad's Start.
bool World::pauseKeyDown() const
{
    return isDown(BUTTON_PAUSE);
}

bool World::PictureKey::operator==(const PictureKey& other) const
{
    return state == other.state && promptShown == other.promptShown && item == other.item &&
           screenPicture == other.screenPicture && playChanges == other.playChanges && help == other.help &&
           cat == other.cat;
}

// A screen's picture is its image, the prompt when it shows and, before a
// level, the item's icon. The play view's is the count of ticks and state
// switches, each of which can change anything in it, and the look of the cat,
// which the keys change between ticks.
World::PictureKey World::pictureKey()
{
    PictureKey key = {gameState, false, 0, nullptr, 0, helpShown, CatLook()};
    if (gameState == WS_PLAYING) {
        key.playChanges = playChanges;
        key.cat = lookOf(*cat);
    } else if (const ScreenLook* look = screenOf(gameState)) {
        key.promptShown = promptShownAt(tickCounter);
        key.item = gameState == WS_PRELEVEL ? cat->getCurItem() : 0;
        key.screenPicture = imageLibrary->getImg(look->picture);
    }
    return key;
}

bool World::hasNewPicture()
{
    return !drawnOnce || !(pictureKey() == drawnKey);
}

void World::render()
{
    drawnKey = pictureKey();
    drawnOnce = true;
    if (gameState == WS_PLAYING)
        renderPlayView();
    else if (screenOf(gameState))
        renderScreen();
    if (helpShown)
        renderHelp();
}

void World::renderScreen()
{
    const ScreenLook* look = screenOf(gameState);
    BITMAP* picture = imageLibrary->getImg(look->picture);
    if (picture)
        blit(picture, targetDisplay, 0, 0, 0, 0, targetDisplay->w, targetDisplay->h);
    else
        clear_to_color(targetDisplay, makecol(0, 0, 0));

    if (promptShownAt(tickCounter))
        textprintf_ex(targetDisplay, textFont, look->x, look->y, makecol(look->grey, look->grey, look->grey), -1, "%s",
                      look->prompt);

    if (gameState == WS_PRELEVEL)
        itemTileset->render_tile(cat->getCurItem(), targetDisplay, ITEM_ICON_X, ITEM_ICON_Y, true);

    if (bests)
        renderBestTime();

    // Beside the title's prompt, clear of the picture above it.
    if (gameState == WS_START && helpHint)
        textprintf_ex(targetDisplay, textFont, HELP_HINT_X, HELP_HINT_Y, makecol(255, 255, 255), -1, "%s", HELP_HINT);
}

void World::renderBestTime()
{
    const int white = makecol(255, 255, 255);
    if (gameState == WS_PRELEVEL) {
        const int best = bests->levelBest(levelIndex, cat->getCurItem());
        if (best != BestTimes::NONE)
            textprintf_centre_ex(targetDisplay, textFont, targetDisplay->w / 2, PRELEVEL_BEST_Y, white, -1,
                                 "Best with this item: %s s", BestTimes::seconds(best).c_str());
    } else if (gameState == WS_YOU_WIN && bests->lastRunTicks() != BestTimes::NONE) {
        const std::string time = BestTimes::seconds(bests->lastRunTicks());
        if (bests->lastRunWasBest())
            textprintf_ex(targetDisplay, textFont, VICTORY_TIME_X, VICTORY_TIME_Y, white, -1, "Time %s s - a new best!",
                          time.c_str());
        else
            textprintf_ex(targetDisplay, textFont, VICTORY_TIME_X, VICTORY_TIME_Y, white, -1, "Time %s s (best %s s)",
                          time.c_str(), BestTimes::seconds(bests->runBest()).c_str());
    }
}

void World::renderTitlePrompt()
{
    if (promptShownAt(tickCounter))
        textprintf_ex(targetDisplay, textFont, TITLE_SCREEN.x, TITLE_SCREEN.y,
                      makecol(TITLE_SCREEN.grey, TITLE_SCREEN.grey, TITLE_SCREEN.grey), -1, "%s", TITLE_SCREEN.prompt);
}

// A board over whatever the screen shows, listing every key in force.
void World::renderHelp()
{
    const std::vector<std::pair<std::string, std::string>> lines =
        buttons ? buttons->keysInForce() : std::vector<std::pair<std::string, std::string>>();
    const int lineH = text_height(textFont) + HELP_LINE_GAP;
    const int boardH = (static_cast<int>(lines.size()) + 2) * lineH + 2 * HELP_MARGIN;
    const int top = (targetDisplay->h - boardH) / 2;
    const int left = HELP_MARGIN;
    const int right = targetDisplay->w - HELP_MARGIN - 1;

    rectfill(targetDisplay, left, top, right, top + boardH - 1, makecol(40, 30, 34));
    rect(targetDisplay, left, top, right, top + boardH - 1, makecol(140, 106, 3));

    int y = top + HELP_MARGIN;
    textprintf_ex(targetDisplay, textFont, left + HELP_MARGIN, y, makecol(255, 214, 64), -1, "%s", HELP_TITLE);
    y += 2 * lineH;
    for (const auto& line : lines) {
        textprintf_ex(targetDisplay, textFont, left + HELP_MARGIN, y, makecol(255, 255, 255), -1, "%s",
                      line.first.c_str());
        textprintf_ex(targetDisplay, textFont, left + HELP_MARGIN + HELP_KEY_COLUMN_W, y, makecol(192, 192, 192), -1,
                      "%s", line.second.c_str());
        y += lineH;
    }
}

void World::renderPlayView()
{
    if (!curLevel)
        return;   // the pre-level picture stays on screen
    Viewport* view = curLevel->getViewport();

    clear_to_color(targetDisplay, skyColour());
    view->render_view_layer(LAYER_BACKGROUND, targetDisplay, 0, 0);
    view->render_view_layer(LAYER_SOLID, targetDisplay, 0, 0);

    if (Projectile* p = cat->getProjectile()) {
        if (view->isInsideView(p->getX(), p->getY())) {
            const int vx = view->MapX_to_ViewX(p->getX());
            const int vy = view->MapY_to_ViewY(p->getY());
            p->draw(targetDisplay, vx, vy);
            if (p->getType() == MISSILE_HOOK)
                line(targetDisplay, view->MapX_to_ViewX(p->getOrigX()), view->MapY_to_ViewY(p->getOrigY()), vx, vy,
                     ropeColour());
        }
    }

    SequencedSprite* sequence = cat->getCurrentSequence();
    const int x = cat->getX();
    const int y = cat->getY();
    const int w = cat->getW();
    const int h = cat->getH();
    if (sequence && view->isInsideView(x, y, w, h)) {
        if (cat->getAction() == ACTION_ROPE) {
            if (cat->getTrackingMode() == TRACK_UP) {
                const int ropeX = view->MapX_to_ViewX(x + cat->getRopeOffset());
                line(targetDisplay, ropeX, view->MapY_to_ViewY(cat->getRopeTarget()), ropeX,
                     view->MapY_to_ViewY(y + h / 2), ropeColour());
            } else {
                const int ropeY = view->MapY_to_ViewY(y + cat->getRopeOffset());
                line(targetDisplay, view->MapX_to_ViewX(cat->getRopeTarget()), ropeY, view->MapX_to_ViewX(x + w / 2),
                     ropeY, ropeColour());
            }
        }
        sequence->render(targetDisplay, view->MapX_to_ViewX(x), view->MapY_to_ViewY(y));
    }

    view->render_view_layer(LAYER_FOREGROUND, targetDisplay, 0, 0);

    for (int i = 0; i < cat->getLives(); i++)
        itemTileset->render_tile(LIFE_ICON_TILE, targetDisplay, LIFE_ICONS_X + i * itemTileset->getTileW(),
                                 LIFE_ICONS_Y, true);

    if (paused)
        renderPauseOverlay();
}

void World::renderPauseOverlay()
{
    const int w = targetDisplay->w;
    const int centre = w / 2;
    const int white = makecol(255, 255, 255);
    rectfill(targetDisplay, 0, PAUSE_BAND_Y, w - 1, PAUSE_BAND_Y + PAUSE_BAND_H - 1, makecol(0, 0, 0));
    const int lineH = text_height(textFont);
    const int top = PAUSE_BAND_Y + (PAUSE_BAND_H - 3 * lineH) / 2;
    textprintf_centre_ex(targetDisplay, textFont, centre, top, white, -1, "%s", PAUSE_TITLE);
    textprintf_centre_ex(targetDisplay, textFont, centre, top + 2 * lineH, white, -1, PAUSE_HINT,
                         buttons ? buttons->keyName(BUTTON_PAUSE).c_str() : "");
}
