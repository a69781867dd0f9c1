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

const int PLAYER_ITEM_COUNT = 3;
const int LAST_LEVEL = LEVEL_3;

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

int skyColour() { return makecol(86, 198, 226); }
int ropeColour() { return makecol(140, 106, 3); }

// The camera: the free zone is the central half of the view; outside it the
// camera covers a quarter of the excess per tick, so it eases toward the point.
const int FREE_ZONE_MARGIN_DIVISOR = 4;   // the zone starts a quarter in from each edge
const int CAMERA_EASING_DIVISOR = 4;      // a quarter of the excess per tick

}

bool World::CatLook::operator==(const CatLook& o) const
{
    return action == o.action && sequence == o.sequence && step == o.step && frame == o.frame && x == o.x &&
           y == o.y && projectile == o.projectile && lives == o.lives && trackingMode == o.trackingMode &&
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

World::World(ImgLib* imageLibrary, FXLib* fxLib, BITMAP* targetDisplay)
    : imageLibrary(imageLibrary), fxLib(fxLib), targetDisplay(targetDisplay),
      levelFactory(nullptr), curLevel(nullptr), gameState(WS_SWITCHING), cat(nullptr),
      tickCounter(0), textFont(nullptr), spaceReleased(true), useKeyReleased(true),
      levelIndex(-1), itemTileset(nullptr), playChanges(0), drawnOnce(false), drawnKey()
{
    if (!imageLibrary)
        throw Exception("World", "No image library = No World. Period.");
    if (!targetDisplay)
        throw Exception("World", "Target Display can't be NULL");
    if (!fxLib)
        throw Exception("World", "A world without sound is not a real World.");

    srand(static_cast<unsigned>(time(nullptr)));

    // The library's font loader cuts the glyphs from the picture without
    // looking at its size, and one of negative size crashes it; such a
    // picture is no font, like a missing one.
    FONT* loadedFont = nullptr;
    if (BITMAP* glyphs = ImgLib::loadPicture(FONT_FILE)) {
        destroy_bitmap(glyphs);
        loadedFont = load_bitmap_font(ImgLib::localPath(FONT_FILE).c_str(), nullptr, nullptr);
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

WORLD_STATE World::getGameState() const { return gameState; }
ImgLib* World::getImageLibrary() const { return imageLibrary; }
FXLib* World::getFXLib() const { return fxLib; }
Level* World::getLevel() const { return curLevel; }
Cat* World::getCat() const { return cat; }
int World::getLevelIndex() const { return levelIndex; }
int World::getTickCounter() const { return tickCounter; }

void World::setGameState(WORLD_STATE state)
{
    playChanges++;
    gameState = WS_SWITCHING;
    destroyCurLevel();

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
        if (levelIndex == LAST_LEVEL) {
            result = WS_YOU_WIN;
        } else {
            levelIndex = (levelIndex == 0 || levelIndex == 1) ? levelIndex + 1 : 0;
            cat->setCurItem(static_cast<PLAYER_ITEM>(rand() % PLAYER_ITEM_COUNT));
            result = WS_PRELEVEL;
        }
        break;
    default:
        break;
    }

    gameState = result;
    tickCounter = 0;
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
    cat->setPosition(curLevel->getSpawnX() * tiles->getTileW(),
                     curLevel->getSpawnY() * tiles->getTileH());

    Viewport* view = curLevel->getViewport();
    view->setViewSize(targetDisplay->w, targetDisplay->h);
    view->setViewXY(0, 0);
}

void World::animate()
{
    tickCounter = (tickCounter + 1) % TICK_COUNTER_WRAP;
    if (gameState == WS_PLAYING) {
        playTick();
        playChanges++;
    }
}

void World::playTick()
{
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
    if (key[KEY_ESC]) {
        setGameState(WS_QUIT);
        return;
    }
    if (!key[KEY_SPACE])
        spaceReleased = true;
    if (!key[KEY_C])
        useKeyReleased = true;

    // A held Space acts once: it must be seen up before it acts again.
    const bool spacePress = key[KEY_SPACE] && spaceReleased;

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
        playInput();
        break;
    case WS_GAME_OVER:
    case WS_YOU_WIN:
        if (spacePress) {
            spaceReleased = false;
            setGameState(WS_START);
        }
        break;
    default:
        break;
    }
}

void World::playInput()
{
    cat->setUPPressed(key[KEY_UP] != 0);

    const CAT_ACTION action = cat->getAction();
    if (action == ACTION_JUMP || action == ACTION_WALK || action == ACTION_IDLE) {
        if (key[KEY_RIGHT])
            cat->goRight();
        else if (key[KEY_LEFT])
            cat->goLeft();
        else
            cat->setAction(ACTION_IDLE);
    }

    // The latches are spent whether or not the cat takes the request.
    if (key[KEY_SPACE] && spaceReleased) {
        spaceReleased = false;
        cat->setAction(ACTION_JUMP);
    }
    if (key[KEY_C] && useKeyReleased) {
        useKeyReleased = false;
        cat->setAction(ACTION_USE_ITEM);
    }
}

bool World::PictureKey::operator==(const PictureKey& other) const
{
    return state == other.state && promptShown == other.promptShown && item == other.item &&
           screenPicture == other.screenPicture && playChanges == other.playChanges && cat == other.cat;
}

// A screen's picture is its image, the prompt when it shows and, before a
// level, the item's icon. The play view's is the count of ticks and state
// switches, each of which can change anything in it, and the look of the cat,
// which the keys change between ticks.
World::PictureKey World::pictureKey()
{
    PictureKey key = {gameState, false, 0, nullptr, 0, CatLook()};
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
        textprintf_ex(targetDisplay, textFont, look->x, look->y,
                      makecol(look->grey, look->grey, look->grey), -1, "%s", look->prompt);

    if (gameState == WS_PRELEVEL)
        itemTileset->render_tile(cat->getCurItem(), targetDisplay, ITEM_ICON_X, ITEM_ICON_Y, true);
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
                line(targetDisplay, view->MapX_to_ViewX(p->getOrigX()),
                     view->MapY_to_ViewY(p->getOrigY()), vx, vy, ropeColour());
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
                line(targetDisplay, ropeX, view->MapY_to_ViewY(cat->getRopeTarget()),
                     ropeX, view->MapY_to_ViewY(y + h / 2), ropeColour());
            } else {
                const int ropeY = view->MapY_to_ViewY(y + cat->getRopeOffset());
                line(targetDisplay, view->MapX_to_ViewX(cat->getRopeTarget()), ropeY,
                     view->MapX_to_ViewX(x + w / 2), ropeY, ropeColour());
            }
        }
        sequence->render(targetDisplay, view->MapX_to_ViewX(x), view->MapY_to_ViewY(y));
    }

    view->render_view_layer(LAYER_FOREGROUND, targetDisplay, 0, 0);

    for (int i = 0; i < cat->getLives(); i++)
        itemTileset->render_tile(LIFE_ICON_TILE, targetDisplay,
                                 LIFE_ICONS_X + i * itemTileset->getTileW(), LIFE_ICONS_Y, true);
}
