/*
 * Turns library key names into the words shown on screen. readableKey looks a name up in a table
 * of exceptions first, then treats keypad names, then merely fixes the case; goOnPrompt and
 * itemCaption build their sentences around its result.
 */
#include "ScreenWords.h"

#include "Cat.h"

#include <cctype>

namespace {

// The names whose plain capitalisation would read badly.
struct KeyWords
{
    const char* name;
    const char* words;
};
const KeyWords KEY_WORDS[] = {
    {"LCONTROL", "Left Ctrl"},  {"RCONTROL", "Right Ctrl"},
    {"LSHIFT", "Left Shift"},   {"RSHIFT", "Right Shift"},
    {"ALTGR", "AltGr"},         {"LWIN", "Left Win"},
    {"RWIN", "Right Win"},      {"PGUP", "PgUp"},
    {"PGDN", "PgDn"},           {"DEL", "Del"},
    {"PRTSCR", "PrtScr"},       {"SCRLOCK", "Scroll Lock"},
    {"NUMLOCK", "Num Lock"},    {"CAPSLOCK", "Caps Lock"},
    {"ENTER_PAD", "Pad Enter"},
};

const char* const PAD_SUFFIX = "_PAD";

// Keeps the first character and lowers the rest, so ENTER becomes Enter.
std::string capitalised(const std::string& name)
{
    std::string words = name;
    // The character goes through unsigned char because tolower is undefined for negative values
    // other than EOF.
    for (size_t i = 1; i < words.size(); i++)
        words[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[i])));
    return words;
}

}

std::string readableKey(const std::string& keyName)
{
    for (const KeyWords& k : KEY_WORDS)
        if (keyName == k.name)
            return k.words;
    const std::string pad = PAD_SUFFIX;
    // The length test comes first: with a shorter name the unsigned subtraction would wrap and
    // compare would throw. 8_PAD becomes Pad 8.
    if (keyName.size() > pad.size() && keyName.compare(keyName.size() - pad.size(), pad.size(), pad) == 0)
        return "Pad " + capitalised(keyName.substr(0, keyName.size() - pad.size()));
    return capitalised(keyName);
}

bool jumpMoved(const std::string& jumpKeyName)
{
    // An empty name counts as not moved, so goOnPrompt never names a blank key.
    return !jumpKeyName.empty() && jumpKeyName != "SPACE";
}

std::string goOnPrompt(const std::string& jumpKeyName, const std::string& ownWords)
{
    if (!jumpMoved(jumpKeyName))
        return ownWords;
    return "[Space or " + readableKey(jumpKeyName) + "] to go on";
}

ItemCaption itemCaption(int item, const std::string& itemKeyName, const std::string& upKeyName)
{
    const std::string use = readableKey(itemKeyName);
    switch (item) {
    case ITEM_SHOVEL: return {"The shovel digs soil:", "press " + use + " to dig below and ahead."};
    case ITEM_ROCKETLAUNCHER: return {"The rockets crack rock:", "press " + use + " to fire one ahead."};
    case ITEM_HOOK:
        return {"The hook catches on golden rings:",
                "press " + use + " to throw it, " + readableKey(upKeyName) + " + " + use + " to throw it up."};
    // Any other item number gets two empty lines.
    default: return {"", ""};
    }
}
