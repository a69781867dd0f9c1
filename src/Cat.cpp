#include "Cat.h"

#include "DeathSequence.h"
#include "Exception.h"
#include "FXLib.h"
#include "IDLESequence.h"
#include "ImgLib.h"
#include "JumpSequence.h"
#include "Level.h"
#include "Map.h"
#include "Projectile.h"
#include "RocketSequence.h"
#include "RopeSequence.h"
#include "RopeUpSequence.h"
#include "ShovelSequence.h"
#include "Tileset.h"
#include "WalkSequence.h"
#include "World.h"

#include <memory>

namespace {
// The feel of the cat, in pixels per tick and ticks.
const int FRAME_SIZE = 32;
const int MAX_SPEED_X = 6;
const int MAX_SPEED_Y = 30;
const int WALK_IMPULSE = 2;
const int JUMP_SPEED = -11;
const int ROPE_PULL = 8;
const int ITEM_USE_TICKS = 6;   // the use ends in the first tick past this
const int DYING_TICKS = 20;     // dead in the first tick past this
const int ACTION_TICKS_WRAP = 10000;

// The ground and vertical probes stand this far inside the box, so a cat
// hanging over an edge by less than that still stands on it.
const int FOOT_INSET = 10;

const int ROCKET_SPEED = 12;
const int ROCKET_LIFT = -8;
const int ROCKET_MUZZLE_Y = 12;
const int HOOK_SPEED = 12;
const int HOOK_SIDE_Y = 19;
const int HOOK_UP_Y = 12;
const int HOOK_UP_INSET = 8;
}

Cat::Cat(World* world)
    : walkSequence(nullptr), idleSequence(nullptr), shovelSequence(nullptr), rocketSequence(nullptr),
      ropeSequence(nullptr), ropeUpSequence(nullptr), jumpSequence(nullptr), deathSequence(nullptr), world(world),
      fxLib(nullptr), projectile(nullptr), x(0), y(0), speedX(0), speedY(0), action(ACTION_IDLE), actionTicks(0),
      curItem(ITEM_SHOVEL),
      // The rope data and Up are always written before they are read; they
      // start at known values so that an early reader never sees garbage.
      ropeOffset(0), ropeTarget(0), trackingMode(TRACK_UP), upPressed(false), lives(3)
{
    if (world == nullptr)
        throw Exception("Cat", "I can't live in a world where there's no World");

    ImgLib* imageLibrary = world->getImageLibrary();
    fxLib = world->getFXLib();

    // Without an image table the sheet is missing, and the first sequence
    // refuses it with its own message.
    BITMAP* sheet = imageLibrary != nullptr ? imageLibrary->getImg(IMG_CAT) : nullptr;

    // Built in local owners first, so a later sequence failing frees the ones
    // made before it; the plain fields take them over once all exist.
    auto walk = std::make_unique<WalkSequence>(sheet, FRAME_SIZE, FRAME_SIZE, DIR_RIGHT);
    auto idle = std::make_unique<IDLESequence>(sheet, FRAME_SIZE, FRAME_SIZE, DIR_RIGHT);
    auto shovel = std::make_unique<ShovelSequence>(sheet, FRAME_SIZE, FRAME_SIZE, DIR_RIGHT);
    auto jump = std::make_unique<JumpSequence>(sheet, FRAME_SIZE, FRAME_SIZE, DIR_RIGHT);
    auto rocket = std::make_unique<RocketSequence>(sheet, FRAME_SIZE, FRAME_SIZE, DIR_RIGHT);
    auto rope = std::make_unique<RopeSequence>(sheet, FRAME_SIZE, FRAME_SIZE, DIR_RIGHT);
    auto ropeUp = std::make_unique<RopeUpSequence>(sheet, FRAME_SIZE, FRAME_SIZE, DIR_RIGHT);
    auto death = std::make_unique<DeathSequence>(sheet, FRAME_SIZE, FRAME_SIZE, DIR_RIGHT);
    walkSequence = walk.release();
    idleSequence = idle.release();
    shovelSequence = shovel.release();
    jumpSequence = jump.release();
    rocketSequence = rocket.release();
    ropeSequence = rope.release();
    ropeUpSequence = ropeUp.release();
    deathSequence = death.release();

    setSpeed(0, 0);
    idleSequence->resetSequence();
    setCurItem(ITEM_SHOVEL);
}

Cat::~Cat()
{
    delete walkSequence;
    delete idleSequence;
    delete shovelSequence;
    delete jumpSequence;
    delete rocketSequence;
    delete ropeSequence;
    delete ropeUpSequence;
    delete deathSequence;
    destroyProjectile();
}

void Cat::setPosition(int x, int y)
{
    this->x = x;
    this->y = y;
}

int Cat::getW() const
{
    SequencedSprite* seq = getCurrentSequence();
    return seq != nullptr ? seq->getSprite()->getWidth() : 0;
}

int Cat::getH() const
{
    SequencedSprite* seq = getCurrentSequence();
    return seq != nullptr ? seq->getSprite()->getHeight() : 0;
}

void Cat::setSpeed(int sx, int sy)
{
    if (sx < -MAX_SPEED_X)
        sx = -MAX_SPEED_X;
    if (sx > MAX_SPEED_X)
        sx = MAX_SPEED_X;
    if (sy < -MAX_SPEED_Y)
        sy = -MAX_SPEED_Y;
    if (sy > MAX_SPEED_Y)
        sy = MAX_SPEED_Y;
    speedX = sx;
    speedY = sy;
}

void Cat::goRight()
{
    setSpeed(speedX + WALK_IMPULSE, speedY);
    if (action == ACTION_IDLE)
        setAction(ACTION_WALK);
}

void Cat::goLeft()
{
    setSpeed(speedX - WALK_IMPULSE, speedY);
    if (action == ACTION_IDLE)
        setAction(ACTION_WALK);
}

bool Cat::isRefused(CAT_ACTION request)
{
    if (request == action)
        return true;
    if (request == ACTION_USE_ITEM && projectile != nullptr)
        return true;
    if (action == ACTION_JUMP && request != ACTION_LAND)
        return true;
    if (request == ACTION_JUMP && !isTouchingGround())
        return true;
    if (action == ACTION_USE_ITEM && request != ACTION_ITEM_END && request != ACTION_ROPE)
        return true;
    if (request == ACTION_USE_ITEM && !isTouchingGround())
        return true;
    if (action == ACTION_ROPE && request != ACTION_ROPE_END)
        return true;
    if (action == ACTION_DYING && request != ACTION_DEAD)
        return true;
    if (action == ACTION_DEAD && request != ACTION_RESET)
        return true;
    if (action == ACTION_EXIT && request != ACTION_RESET)
        return true;
    return false;
}

void Cat::setAction(CAT_ACTION request)
{
    if (isRefused(request))
        return;

    // A jump keeps its run-up and the rope pull keeps whatever it had; every
    // other change of action stops the cat where it stands.
    if (request != ACTION_JUMP && request != ACTION_ROPE)
        setSpeed(0, speedY);

    CAT_ACTION stored = request;
    switch (request) {
    case ACTION_IDLE: idleSequence->resetSequence(); break;
    case ACTION_WALK: walkSequence->resetSequence(); break;
    case ACTION_JUMP:
        playSound(FX_JUMP);
        jumpSequence->resetSequence();
        setSpeed(speedX, JUMP_SPEED);
        break;
    case ACTION_LAND:
    case ACTION_ITEM_END:
    case ACTION_ROPE_END:
    case ACTION_RESET: stored = ACTION_IDLE; break;
    case ACTION_USE_ITEM: useItem(); break;
    case ACTION_ROPE: break;
    case ACTION_DYING:
        playSound(FX_DEATH);
        deathSequence->resetSequence();
        break;
    case ACTION_DEAD:
        if (lives > 0)
            lives--;
        break;
    case ACTION_EXIT: break;
    }

    action = stored;
    actionTicks = 0;
}

// Runs while the previous action is still stored, so the item sees the box
// of the idle or walking cat.
void Cat::useItem()
{
    switch (curItem) {
    case ITEM_SHOVEL:
        useShovel();
        shovelSequence->resetSequence();
        break;
    case ITEM_ROCKETLAUNCHER:
        useRocketlauncher();
        rocketSequence->resetSequence();
        break;
    case ITEM_HOOK:
        if (upPressed) {
            useHookUp();
            ropeUpSequence->resetSequence();
        } else {
            useHook();
            ropeSequence->resetSequence();
        }
        break;
    }
}

SequencedSprite* Cat::getCurrentSequence() const
{
    switch (action) {
    case ACTION_IDLE:
    case ACTION_EXIT: return idleSequence;
    case ACTION_WALK: return walkSequence;
    case ACTION_JUMP: return jumpSequence;
    case ACTION_USE_ITEM:
        switch (curItem) {
        case ITEM_SHOVEL: return shovelSequence;
        case ITEM_ROCKETLAUNCHER: return rocketSequence;
        case ITEM_HOOK:
            if (trackingMode == TRACK_UP)
                return ropeUpSequence;
            return ropeSequence;
        }
        return nullptr;
    case ACTION_ROPE:
        if (trackingMode == TRACK_UP)
            return ropeUpSequence;
        return ropeSequence;
    case ACTION_DYING: return deathSequence;
    default: return nullptr;
    }
}

void Cat::setSequencesDirection()
{
    if (speedX == 0)
        return;
    DIRECTION dir = speedX < 0 ? DIR_LEFT : DIR_RIGHT;
    walkSequence->setDir(dir);
    idleSequence->setDir(dir);
    shovelSequence->setDir(dir);
    jumpSequence->setDir(dir);
    rocketSequence->setDir(dir);
    ropeSequence->setDir(dir);
    ropeUpSequence->setDir(dir);
    deathSequence->setDir(dir);
}

void Cat::setLives(int lives)
{
    this->lives = lives;
}

Map* Cat::currentMap() const
{
    Level* level = world->getLevel();
    return level != nullptr ? level->getMap() : nullptr;
}

bool Cat::facesRight() const
{
    return walkSequence->getDir() != DIR_LEFT;
}

void Cat::playSound(SOUND_FX id)
{
    if (fxLib != nullptr)
        fxLib->playFx(id);
}

// Cells outside the map answer tile 0, so the right and bottom edges stop
// the cat like walls.
static bool isSolid(const Map* map, int col, int row)
{
    return map->getTile(LAYER_SOLID, col, row) != EMPTY_TILE;
}

bool Cat::isTouchingGround()
{
    Map* map = currentMap();
    if (map == nullptr)
        return false;
    int tileW = map->getTileset()->getTileW();
    int tileH = map->getTileset()->getTileH();
    int leftCol = (x + FOOT_INSET) / tileW;
    int rightCol = (x + getW() - FOOT_INSET) / tileW;
    int row = (y + getH()) / tileH;
    return isSolid(map, leftCol, row) || isSolid(map, rightCol, row);
}

namespace {

// The step the box may take along one axis. near is the box's first pixel on
// that axis and size its extent; crossBlocked(line) tells whether cell line
// `line` of that axis holds a solid cell at one of the two probes across it.
// Only the line the leading edge reaches is tested. The answer may point
// against d: a box that already reaches into a solid line is pushed back out.
template <typename Blocked> int allowedStep(int near, int size, int d, int cell, Blocked crossBlocked)
{
    if (d > 0) {
        const int front = near + size - 1;
        const int line = (front + d) / cell;
        return crossBlocked(line) ? line * cell - front - 1 : d;
    }
    // The left and top edges are no cells: the cat simply stops at 0.
    const int target = near + d;
    if (target < 0)
        return -near;
    const int line = target / cell;
    return crossBlocked(line) ? (line + 1) * cell - near : d;
}

}

int Cat::max_dx(int dx)
{
    Map* map = currentMap();
    if (map == nullptr)
        return 0;
    const int topRow = y / map->getTileset()->getTileH();
    const int bottomRow = (y + getH() - 1) / map->getTileset()->getTileH();
    return allowedStep(x, getW(), dx, map->getTileset()->getTileW(),
                       [&](int col) { return isSolid(map, col, topRow) || isSolid(map, col, bottomRow); });
}

int Cat::max_dy(int dy)
{
    if (getCurrentSequence() == nullptr)
        return 0;
    Map* map = currentMap();
    if (map == nullptr)
        return 0;
    const int leftCol = (x + FOOT_INSET) / map->getTileset()->getTileW();
    const int rightCol = (x + getW() - FOOT_INSET) / map->getTileset()->getTileW();
    return allowedStep(y, getH(), dy, map->getTileset()->getTileH(),
                       [&](int row) { return isSolid(map, leftCol, row) || isSolid(map, rightCol, row); });
}

bool Cat::move(int dx, int dy)
{
    bool blocked = false;
    if (dx != 0) {
        int a = max_dx(dx);
        if (a != dx)
            blocked = true;
        x += a;
    }
    if (dy != 0) {
        int b = max_dy(dy);
        if (b != dy)
            blocked = true;
        y += b;
    }
    return blocked;
}

void Cat::animate()
{
    actionTicks = (actionTicks + 1) % ACTION_TICKS_WRAP;

    // One ground test for the whole tick, taken where the tick began.
    bool touching = isTouchingGround();
    if (touching && speedY > 0)
        setSpeed(speedX, 0);

    stepAction(touching);
    applyMapTriggers(touching);

    move(speedX, speedY);
    setSequencesDirection();
}

void Cat::stepAction(bool touching)
{
    switch (action) {
    case ACTION_WALK: walkSequence->next(); break;
    case ACTION_JUMP:
        if (touching && speedY >= 0)
            setAction(ACTION_LAND);
        if (speedY > 0)
            jumpSequence->jumpToStep(1);
        else
            jumpSequence->jumpToStep(0);
        break;
    case ACTION_USE_ITEM: {
        // An item the cat has no sequence for shows nothing and has nothing
        // to play through.
        SequencedSprite* seq = getCurrentSequence();
        if (seq != nullptr && seq->getCurStep() < seq->getTotalSteps() - 1)
            seq->next();
        if ((curItem == ITEM_SHOVEL || curItem == ITEM_ROCKETLAUNCHER) && actionTicks > ITEM_USE_TICKS)
            setAction(ACTION_ITEM_END);
        break;
    }
    case ACTION_ROPE: {
        setSpeed(speedX, 0);
        int pullX = 0;
        int pullY = 0;
        if (trackingMode == TRACK_UP)
            pullY = -ROPE_PULL;
        else if (trackingMode == TRACK_RIGHT)
            pullX = ROPE_PULL;
        else
            pullX = -ROPE_PULL;
        if (move(pullX, pullY))
            setAction(ACTION_ROPE_END);
        break;
    }
    case ACTION_DYING:
        if (deathSequence->getCurStep() < deathSequence->getTotalSteps() - 1)
            deathSequence->next();
        if (actionTicks > DYING_TICKS)
            setAction(ACTION_DEAD);
        break;
    default: break;
    }
}

// Requests made here go through the action machine: in the air, during an
// item use or on the rope the exit and deadly cells are refused, and asked
// again every tick the centre stays on them.
// The cell under the middle of the cat's frame: the one whose flag acts on it
// and from which the shovel digs.
void Cat::centreCell(const Map* map, int& col, int& row) const
{
    col = (x + getW() / 2) / map->getTileset()->getTileW();
    row = (y + getH() / 2) / map->getTileset()->getTileH();
}

void Cat::applyMapTriggers(bool touching)
{
    Map* map = currentMap();
    if (map == nullptr)
        return;
    int col;
    int row;
    centreCell(map, col, row);
    unsigned char flag = map->getMapFlag(col, row);

    switch (flag) {
    case MAPFLAG_EXIT: setAction(ACTION_EXIT); break;
    case MAPFLAG_TELEPORT_A:
    case MAPFLAG_TELEPORT_B:
    case MAPFLAG_TELEPORT_C:
        if (touching)
            teleport(map, flag, col, row);
        break;
    case MAPFLAG_DEADLY: setAction(ACTION_DYING); break;
    default: break;
    }
}

// The partner is the first other cell with the same flag, column by column;
// the cat lands one cell right of it so that it is not sent straight back.
// A teleport ends a rope pull: the cat arrives standing, so a pull can never
// carry it from pad to pad for ever.
void Cat::teleport(Map* map, unsigned char flag, int col, int row)
{
    int cols = map->getMapCols();
    int idx = map->searchMapFlag(flag, 0, 0, cols, map->getMapRows(), col, row);
    if (idx < 0)
        return;
    int pc = idx % cols;
    int pr = (idx - pc) / cols;
    setPosition((pc + 1) * map->getTileset()->getTileW(), pr * map->getTileset()->getTileH());
    playSound(FX_TELEPORT);
    if (action == ACTION_ROPE)
        setAction(ACTION_ROPE_END);
}

void Cat::useShovel()
{
    Map* map = currentMap();
    if (map == nullptr)
        return;
    int col;
    int row;
    centreCell(map, col, row);
    int s = facesRight() ? 1 : -1;

    // The dig is heard even when the ground is too hard for it.
    playSound(FX_DIG);

    const int cells[3][2] = {{col, row + 1}, {col + s, row}, {col + s, row + 1}};
    for (const auto& cell : cells) {
        if (map->getTileFlag(LAYER_SOLID, cell[0], cell[1]) == TILEFLAG_DIGGABLE)
            map->setTile(EMPTY_TILE, LAYER_SOLID, cell[0], cell[1]);
    }
}

void Cat::useRocketlauncher()
{
    bool right = facesRight();
    int offsetX = right ? getW() : 0;
    playSound(FX_SHOT);
    setProjectile(MISSILE_ROCKET, offsetX, ROCKET_MUZZLE_Y, right ? ROCKET_SPEED : -ROCKET_SPEED, ROCKET_LIFT);
}

void Cat::useHook()
{
    bool right = facesRight();
    int offsetX = right ? getW() : 0;
    trackingMode = right ? TRACK_RIGHT : TRACK_LEFT;
    setProjectile(MISSILE_HOOK, offsetX, HOOK_SIDE_Y, right ? HOOK_SPEED : -HOOK_SPEED, 0);
}

void Cat::useHookUp()
{
    int offsetX = facesRight() ? getW() - HOOK_UP_INSET : HOOK_UP_INSET;
    trackingMode = TRACK_UP;
    setProjectile(MISSILE_HOOK, offsetX, HOOK_UP_Y, 0, -HOOK_SPEED);
}

void Cat::stopHook(bool anchored)
{
    // A rocket is never ended here: it flies on until it hits something.
    if (projectile == nullptr || projectile->getType() != MISSILE_HOOK)
        return;
    int hx = projectile->getX();
    int hy = projectile->getY();
    int vy = projectile->getSpeedY();
    destroyProjectile();

    if (!anchored) {
        setAction(ACTION_ITEM_END);
        return;
    }
    if (vy != 0) {
        ropeOffset = hx - x;
        ropeTarget = hy;
    } else {
        ropeTarget = hx;
        ropeOffset = hy - y;
    }
    setAction(ACTION_ROPE);
}

void Cat::setProjectile(MISSILE_TYPE type, int dx, int dy, int speedX, int speedY)
{
    destroyProjectile();
    projectile = new Projectile(world->getImageLibrary(), type, x + dx, y + dy, speedX, speedY);
}

void Cat::destroyProjectile()
{
    delete projectile;
    projectile = nullptr;
}
