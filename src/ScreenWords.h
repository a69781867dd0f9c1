// The words of the World's screens that follow the keys in force: the one
// prompt every screen goes on with, the pre-level board's caption of each
// item, and key names as a player reads them. Plain functions of their
// arguments; the key names come from the player's controls.
#ifndef POUNCE_SCREENWORDS_H
#define POUNCE_SCREENWORDS_H

#include <string>

// A library key name as a player reads it: "SPACE" is "Space", "LCONTROL"
// "Left Ctrl"; a one-letter name stays as it is.
std::string readableKey(const std::string& keyName);

// The prompt of every screen: Space and Enter always go on, and so does the
// jump key, named too when it is another key ("[Space or Z] to go on").
std::string goOnPrompt(const std::string& jumpKeyName);

// What the item given before a level is and how it is used, in two lines,
// with the item key and the up key in force.
struct ItemCaption
{
    std::string name;
    std::string use;
};
ItemCaption itemCaption(int item, const std::string& itemKeyName, const std::string& upKeyName);

#endif
