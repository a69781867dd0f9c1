/*
 * Looks item names up both ways in one table indexed by item number, matching a name exactly, case
 * included.
 */
#include "records/ItemNames.h"

namespace {

const char* const ITEM_NAMES[PLAYER_ITEM_COUNT] = {"shovel", "rocket", "hook"};

}

const char* itemName(int item, const char* otherwise)
{
    return item >= 0 && item < PLAYER_ITEM_COUNT ? ITEM_NAMES[item] : otherwise;
}

int itemNamed(const std::string& name)
{
    for (int i = 0; i < PLAYER_ITEM_COUNT; i++)
        if (name == ITEM_NAMES[i])
            return i;
    return -1;
}
