// The rules every tick of play must keep, whatever keys are held and whatever
// the data files hold: checked by the monkey test and by the fuzzers after
// each tick.
#ifndef POUNCE_PLAY_INVARIANTS_H
#define POUNCE_PLAY_INVARIANTS_H

#include <string>

class World;

// The cat's speed limits and the largest distance one tick can carry its box.
const int INVARIANT_MAX_SPEED_X = 6;
const int INVARIANT_MAX_SPEED_Y = 30;
const int INVARIANT_ONE_MOVE = 30;

// Empty when the World keeps every rule, otherwise what broke, in words.
// boxInsideMap adds the rule that the cat's box stays within one move of the
// map; it holds for levels the level compiler accepted, not for arbitrary
// map bytes (a teleporter partner in the last column lands the cat outside).
std::string playInvariantViolation(const World& world, bool boxInsideMap);

#endif
