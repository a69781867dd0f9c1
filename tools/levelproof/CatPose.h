// What the searches over the game (the level proof and levelsearch) read of
// the cat between two inputs, and how they put one World's cat back into a
// pose through the game's own interface: the World cannot be copied, so a
// search keeps small snapshots and restores the one World from them.
#ifndef POUNCE_CAT_POSE_H
#define POUNCE_CAT_POSE_H

#include "Cat.h"
#include "Level.h"

// The way the cat faces, from its current sequence.
bool facesRight(Cat& cat);

// Idle, walking or in a jump, with no hook out: the keys act on it again.
bool isFree(Cat& cat);

// Brings any cat back to standing idle, with nothing in flight and all its
// lives.
void settle(Cat& cat);

// Puts a settled cat at (x, y) with the given speeds in ACTION_IDLE,
// ACTION_WALK or ACTION_JUMP, facing as told.
void placeCat(Cat& cat, const Level& level, int x, int y, int speedX, int speedY, int action, bool right);

#endif
