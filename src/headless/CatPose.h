// What the searches over the game (the level proof and levelsearch) read of
// the cat between two inputs, and how they put one World's cat back into a
// pose through the game's own interface: the World cannot be copied, so a
// search keeps small snapshots and restores the one World from them. They
// run for every move the proof tries, so they are inline.
#ifndef POUNCE_CAT_POSE_H
#define POUNCE_CAT_POSE_H

#include "Cat.h"
#include "IDLESequence.h"
#include "JumpSequence.h"
#include "Level.h"
#include "Map.h"
#include "Tileset.h"
#include "WalkSequence.h"

// The cat's box, speeds, action and facing: what a snapshot keeps of it
// besides a rocket in flight.
struct CatPose
{
    int x = 0, y = 0, sx = 0, sy = 0;
    int action = ACTION_IDLE;
    bool right = true;
};

// The way the cat faces, from its current sequence (which the action names:
// a search asks this for every state, too often for a dynamic_cast).
inline bool facesRight(Cat& cat)
{
    SequencedSprite* s = cat.getCurrentSequence();
    switch (cat.getAction()) {
    case ACTION_IDLE:
    case ACTION_EXIT: return static_cast<IDLESequence*>(s)->getDir() == DIR_RIGHT;
    case ACTION_WALK: return static_cast<WalkSequence*>(s)->getDir() == DIR_RIGHT;
    case ACTION_JUMP: return static_cast<JumpSequence*>(s)->getDir() == DIR_RIGHT;
    default: return true;
    }
}

// Fills in the pose of a snapshot, which has more besides.
inline void readPose(Cat& cat, CatPose& pose)
{
    pose.x = cat.getX();
    pose.y = cat.getY();
    pose.sx = cat.getSpeedX();
    pose.sy = cat.getSpeedY();
    pose.action = cat.getAction();
    pose.right = facesRight(cat);
}

// Idle, walking or in a jump, with no hook out: the keys act on it again.
inline bool isFree(Cat& cat)
{
    CAT_ACTION a = cat.getAction();
    bool hook = cat.getProjectile() && cat.getProjectile()->getType() == MISSILE_HOOK;
    return (a == ACTION_IDLE || a == ACTION_WALK || a == ACTION_JUMP) && !hook;
}

// Brings any cat back to standing idle, with nothing in flight and all its
// lives.
inline void settle(Cat& cat)
{
    cat.destroyProjectile();
    switch (cat.getAction()) {
    case ACTION_JUMP: cat.setAction(ACTION_LAND); break;
    case ACTION_USE_ITEM: cat.setAction(ACTION_ITEM_END); break;
    case ACTION_ROPE: cat.setAction(ACTION_ROPE_END); break;
    case ACTION_DYING:
        cat.setAction(ACTION_DEAD);
        cat.setAction(ACTION_RESET);
        break;
    case ACTION_DEAD:
    case ACTION_EXIT: cat.setAction(ACTION_RESET); break;
    case ACTION_WALK: cat.setAction(ACTION_IDLE); break;
    default: break;
    }
    cat.setLives(3);
}

// Puts a settled cat at (x, y) with the given speeds in ACTION_IDLE,
// ACTION_WALK or ACTION_JUMP, facing as told.
inline void placeCat(Cat& cat, const Level& level, int x, int y, int speedX, int speedY, int action, bool right)
{
    // The facing follows the last non-zero horizontal speed.
    cat.setSpeed(right ? 1 : -1, 0);
    cat.setSequencesDirection();
    // A jump is only taken on the ground, so it starts with the cat's feet
    // on the map's bottom edge: cells below the map are solid, so that is
    // ground whatever the level holds (the spawn may well be in the air).
    const Map* map = level.getMap();
    cat.setPosition(level.getSpawnX() * map->getTileset()->getTileW(),
                    map->getMapRows() * map->getTileset()->getTileH() - cat.getH());
    if (action == ACTION_WALK)
        cat.setAction(ACTION_WALK);
    else if (action == ACTION_JUMP)
        cat.setAction(ACTION_JUMP);
    cat.setPosition(x, y);
    cat.setSpeed(speedX, speedY);
}

#endif
