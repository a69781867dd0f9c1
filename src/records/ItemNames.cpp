#include "records/ItemNames.h"

namespace {

const char* const ITEM_NAMES[ITEM_COUNT] = {"shovel", "rocket", "hook"};

}

const char* itemName(int item, const char* otherwise)
{
    return item >= 0 && item < ITEM_COUNT ? ITEM_NAMES[item] : otherwise;
}

int itemNamed(const std::string& name)
{
    for (int i = 0; i < ITEM_COUNT; i++)
        if (name == ITEM_NAMES[i])
            return i;
    return -1;
}
