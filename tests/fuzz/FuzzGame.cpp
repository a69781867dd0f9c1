#include "FuzzGame.h"

#include "Cat.h"
#include "FXLib.h"
#include "headless/HeadlessGame.h"
#include "ImgLib.h"
#include "LevelFactory.h"
#include "PlayInvariants.h"
#include "TestAllegro.h"
#include "World.h"
#include "desktop/Controls.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const int TICKS_PER_ITEM = 120;
// Drawing is the slow part; every few ticks is enough to reach each path.
const int DRAW_EVERY = 24;

std::string gameDir;
// Loaded once and kept: the World only borrows them.
ImgLib* images = nullptr;
FXLib* sounds = nullptr;
BITMAP* backBuffer = nullptr;

void ignoreMessage(const char*) {}

// A small generator of our own, so every run of an input plays the same keys.
struct KeyDice
{
    uint32_t state;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

const int PLAY_KEYS[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_SPACE, KEY_C};

}

void fuzzCheck(bool condition, const char* message)
{
    if (condition)
        return;
    std::fprintf(stderr, "broken rule: %s\n", message);
    std::abort();
}

void fuzzStart()
{
    startAllegro();
    gameDir = makeTempDir();
    std::filesystem::copy(POUNCE_RES_DIR, gameDir + "/res", std::filesystem::copy_options::recursive);
    images = new ImgLib();
    sounds = new FXLib();
    backBuffer = create_bitmap(480, 320);
    // A map the factory refuses would open a message box in the game.
    LevelFactory::messageSink = ignoreMessage;
}

std::array<FuzzSheet, FUZZ_SHEETS> fuzzSheets(int oddW, int oddH, int oddTileW, int oddTileH)
{
    std::array<FuzzSheet, FUZZ_SHEETS> sheets = {{
        {512, 512, 32, 32, nullptr},
        {100, 70, 32, 32, nullptr},
        {20, 20, 32, 32, nullptr},
        {oddW, oddH, oddTileW, oddTileH, nullptr},
    }};
    for (FuzzSheet& sheet : sheets)
        sheet.picture = create_bitmap(sheet.w, sheet.h);
    return sheets;
}

std::string fuzzWrite(const char* relativePath, const uint8_t* data, size_t size)
{
    std::string path = gameDir + "/" + relativePath;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    fuzzCheck(static_cast<bool>(out), "cannot write the fuzzed file");
    return path;
}

void fuzzPlay(bool boxInsideMap, const std::vector<unsigned char>& ownMap)
{
    ScopedCwd inGame(gameDir);
    const PLAYER_ITEM items[] = {ITEM_SHOVEL, ITEM_ROCKETLAUNCHER, ITEM_HOOK};
    for (PLAYER_ITEM item : items) {
        // A fresh World per item: nothing of one play carries into the next,
        // so a crash replays from its input alone.
        World world(images, sounds, backBuffer);
        Controls controls;
        world.setControls(&controls);
        if (!ownMap.empty())
            world.setOwnLevels({ownMap});
        srand(1);
        world.setGameState(WS_NEXT_LEVEL);
        world.getCat()->setCurItem(item);
        world.setGameState(WS_PLAYING);

        KeyDice dice{0x9e3779b9u + static_cast<uint32_t>(item)};
        HeadlessGame::releaseAllKeys();
        for (int tick = 0; tick < TICKS_PER_ITEM; tick++) {
            // Each tick one key of the five changes, so holds and presses mix.
            const int changed = PLAY_KEYS[dice.next() % 5];
            key[changed] = key[changed] ? 0 : 1;
            world.userInput();
            world.animate();
            if (tick % DRAW_EVERY == 0)
                world.render();
            const std::string broken = playInvariantViolation(world, boxInsideMap);
            fuzzCheck(broken.empty(), broken.c_str());
        }
        HeadlessGame::releaseAllKeys();
    }
}
