// The names of the three items as a player reads and types them: on the
// command line, in recordings, in the bests file and in the tools ("shovel",
// "rocket", "hook", in the order of PLAYER_ITEM). One table, so that what is
// written under a name is read back under it.
#ifndef POUNCE_ITEM_NAMES_H
#define POUNCE_ITEM_NAMES_H

#include "Cat.h"

#include <string>

// The name of an item, or `otherwise` for a number that is none of them.
const char* itemName(int item, const char* otherwise = "none");

// The item of that name, or -1.
int itemNamed(const std::string& name);

#endif
