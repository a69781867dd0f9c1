// The words of the World's screens that follow the keys in force: the prompt
// each screen goes on with, the pre-level board's caption of each item, and
// key names as a player reads them. Plain functions of their
// arguments; the key names come from the player's controls.
#ifndef POUNCE_SCREENWORDS_H
#define POUNCE_SCREENWORDS_H

#include <string>

// A library key name as a player reads it: "SPACE" is "Space", "LCONTROL"
// "Left Ctrl"; a one-letter name stays as it is.
std::string readableKey(const std::string& keyName);

// Whether the player has put the jump on a key of their own: the prompts
// then name it.
bool jumpMoved(const std::string& jumpKeyName);

// The prompt of a screen: its own words while Space jumps. With the jump on
// another key every screen says the same prompt, naming that key beside
// Space, which goes on as ever ("[Space or Z] to go on").
std::string goOnPrompt(const std::string& jumpKeyName, const std::string& ownWords);

// What the item given before a level is and how it is used, in two lines,
// with the item key and the up key in force.
struct ItemCaption
{
    std::string name;
    std::string use;
};
ItemCaption itemCaption(int item, const std::string& itemKeyName, const std::string& upKeyName);

#endif
