// The player: the cat's position, speed, action machine, items and lives. Owns
// its eight animation sequences and at most one Projectile; borrows the World
// and reaches the images, sounds and current level only through it.
#ifndef POUNCE_CAT_H
#define POUNCE_CAT_H

#include "FXLib.h"
#include "Projectile.h"

class World;
class Map;
class SequencedSprite;
class WalkSequence;
class IDLESequence;
class ShovelSequence;
class RocketSequence;
class RopeSequence;
class RopeUpSequence;
class JumpSequence;
class DeathSequence;

enum CAT_ACTION
{
    ACTION_IDLE = 0,
    ACTION_WALK = 1,
    ACTION_JUMP = 2,
    ACTION_LAND = 3,   // request only
    ACTION_USE_ITEM = 4,
    ACTION_ROPE = 5,
    ACTION_ITEM_END = 6,   // request only
    ACTION_ROPE_END = 7,   // request only
    ACTION_DYING = 8,
    ACTION_DEAD = 9,
    ACTION_EXIT = 10,
    ACTION_RESET = 11   // request only
};

enum PLAYER_ITEM
{
    ITEM_SHOVEL = 0,
    ITEM_ROCKETLAUNCHER = 1,
    ITEM_HOOK = 2
};

// How many items there are to be handed out.
const int PLAYER_ITEM_COUNT = ITEM_HOOK + 1;

// Direction of the last hook throw.
const int TRACK_UP = 0;
const int TRACK_RIGHT = 1;
const int TRACK_LEFT = 2;

class Cat
{
public:
    explicit Cat(World* world);
    ~Cat();
    Cat(const Cat&) = delete;
    Cat& operator=(const Cat&) = delete;

    World* getWorld() const { return world; }

    int getX() const { return x; }
    int getY() const { return y; }
    void setPosition(int x, int y);
    int getW() const;
    int getH() const;

    int getSpeedX() const { return speedX; }
    int getSpeedY() const { return speedY; }
    void setSpeed(int sx, int sy);
    void goRight();
    void goLeft();

    CAT_ACTION getAction() const { return action; }
    void setAction(CAT_ACTION request);
    SequencedSprite* getCurrentSequence() const;
    void setSequencesDirection();

    PLAYER_ITEM getCurItem() const { return curItem; }
    void setCurItem(PLAYER_ITEM item) { curItem = item; }
    int getLives() const { return lives; }
    void setLives(int lives);
    void setUPPressed(bool pressed) { upPressed = pressed; }
    int getActionTicks() const { return actionTicks; }

    Projectile* getProjectile() const { return projectile; }
    int getRopeTarget() const { return ropeTarget; }
    int getRopeOffset() const { return ropeOffset; }
    int getTrackingMode() const { return trackingMode; }
    // The way the cat looks (and walks, digs and shoots).
    bool facesRight() const;

    // One tick of the cat's own update; movement against the solid layer.
    void animate();
    bool move(int dx, int dy);
    int max_dx(int dx);
    int max_dy(int dy);
    bool isTouchingGround();

    void useShovel();
    void useRocketlauncher();
    void useHook();
    void useHookUp();
    void stopHook(bool anchored);
    void setProjectile(MISSILE_TYPE type, int dx, int dy, int speedX, int speedY);
    void destroyProjectile();

private:
    bool isRefused(CAT_ACTION request);
    void useItem();
    void stepAction(bool touching);
    void applyMapTriggers(bool touching);
    void centreCell(const Map* map, int& col, int& row) const;
    void teleport(Map* map, unsigned char flag, int col, int row);
    Map* currentMap() const;
    void playSound(SOUND_FX id);

    WalkSequence* walkSequence;
    IDLESequence* idleSequence;
    ShovelSequence* shovelSequence;
    RocketSequence* rocketSequence;
    RopeSequence* ropeSequence;
    RopeUpSequence* ropeUpSequence;
    JumpSequence* jumpSequence;
    DeathSequence* deathSequence;
    World* world;
    FXLib* fxLib;
    Projectile* projectile;
    int x;
    int y;
    int speedX;
    int speedY;
    CAT_ACTION action;
    int actionTicks;
    PLAYER_ITEM curItem;
    int ropeOffset;
    int ropeTarget;
    int trackingMode;
    bool upPressed;
    int lives;
};

#endif
