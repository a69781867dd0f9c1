// The words of the screens that follow the keys in force: key names as a
// player reads them, the go-on prompt of the screens, and the pre-level
// caption of each item.
#include "Cat.h"
#include "ScreenWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row pairs a key name as the settings hold it with the words shown. A side is spelled out in
// front, and a _PAD ending moves to the front, so 5_PAD reads Pad 5. An empty name gives empty
// words.
TEST(ScreenWords, KeyNamesReadAsAPlayerSaysThem)
{
    const struct
    {
        const char* name;
        const char* words;
    } cases[] = {
        {"C", "C"},
        {"Z", "Z"},
        {"5", "5"},
        {"SPACE", "Space"},
        {"ENTER", "Enter"},
        {"UP", "Up"},
        {"F3", "F3"},
        {"LCONTROL", "Left Ctrl"},
        {"RSHIFT", "Right Shift"},
        {"5_PAD", "Pad 5"},
        {"ENTER_PAD", "Pad Enter"},
        {"PGDN", "PgDn"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.words, readableKey(c.name)) << c.name;
}

// An empty key name and SPACE both count as not moved, so the screen's own words stay. For another
// key the prompt still offers Space beside it, with the key in its readable form: 0_PAD becomes
// Pad 0.
TEST(ScreenWords, AScreenSaysItsOwnWordsUntilTheJumpMovesThenOnePromptNamingIt)
{
    const struct
    {
        const char* jumpKey;
        const char* prompt;
    } cases[] = {
        {"SPACE", "[Press it Again]"},
        {"", "[Press it Again]"},   // no key named: the game's own
        {"Z", "[Space or Z] to go on"},
        {"ENTER", "[Space or Enter] to go on"},
        {"LCONTROL", "[Space or Left Ctrl] to go on"},
        {"0_PAD", "[Space or Pad 0] to go on"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.prompt, goOnPrompt(c.jumpKey, "[Press it Again]")) << c.jumpKey;
        // The expected answer comes from the same row: a prompt other than the screen's own words
        // means the jump has moved. This holds goOnPrompt and jumpMoved to the same rule.
        EXPECT_EQ(std::string(c.prompt) != "[Press it Again]", jumpMoved(c.jumpKey)) << c.jumpKey;
    }
}

TEST(ScreenWords, EachItemHasItsOwnCaptionWithTheKeysInForce)
{
    // The hook has two rows because its caption names both the item key and the up key; the other
    // captions name the item key alone.
    const struct
    {
        int item;
        const char* itemKey;
        const char* upKey;
        const char* name;
        const char* use;
    } cases[] = {
        {ITEM_SHOVEL, "C", "UP", "The shovel digs soil:", "press C to dig below and ahead."},
        {ITEM_ROCKETLAUNCHER, "C", "UP", "The rockets crack rock:", "press C to fire one ahead."},
        {ITEM_HOOK, "C", "UP", "The hook catches on golden rings:", "press C to throw it, Up + C to throw it up."},
        {ITEM_HOOK, "X", "W", "The hook catches on golden rings:", "press X to throw it, W + X to throw it up."},
        {ITEM_SHOVEL, "LSHIFT", "UP", "The shovel digs soil:", "press Left Shift to dig below and ahead."},
    };
    for (const auto& c : cases) {
        const ItemCaption caption = itemCaption(c.item, c.itemKey, c.upKey);
        EXPECT_EQ(c.name, caption.name) << c.item;
        EXPECT_EQ(c.use, caption.use) << c.item << " " << c.itemKey;
    }
}

// No caption speaks of another item: the hook's rings only under the hook.
TEST(ScreenWords, OnlyTheHooksCaptionSpeaksOfTheHook)
{
    for (int item = 0; item < PLAYER_ITEM_COUNT; item++) {
        const ItemCaption caption = itemCaption(item, "C", "UP");
        // Name and use are joined so that the word is found in either half. The search is
        // case-sensitive.
        const bool hook = (caption.name + caption.use).find("hook") != std::string::npos;
        // The comparison works both ways: the hook's caption must hold the word and the other
        // items' captions must not.
        EXPECT_EQ(item == ITEM_HOOK, hook) << item;
    }
}

}
