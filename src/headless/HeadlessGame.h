// The real game without a display, one input frame and one tick at a time:
// the World on a memory back buffer with the library started headless, keys
// written to its key[] array and a fixed random seed. The level proof and the
// level check search with it, the unit suites' play harness drives it; it
// needs no test framework, so that an installed program can use it.
//
// Keys are the letters of input scripts (records/InputScript), each pressing
// its button's key under the game's own bindings.
#ifndef POUNCE_HEADLESS_GAME_H
#define POUNCE_HEADLESS_GAME_H

#include "Cat.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "Level.h"
#include "World.h"
#include "desktop/Controls.h"
#include "records/InputScript.h"

#include <string>
#include <vector>

struct BITMAP;

class HeadlessGame
{
public:
    // gameDir holds the res folder the game reads; it is the data folder
    // (files/ResPath) for the object's lifetime, "" leaves the data folder
    // as it is (a game that has entered its own folder). ownMap, when not empty, is the one level
    // played (map file bytes) in place of the built-in ones. Without
    // catPictures the cat's sheet is too small for a single frame, so its
    // animations copy no pixels: for a search that never draws. Throws
    // std::runtime_error when the library or the World cannot start.
    explicit HeadlessGame(const std::string& gameDir, const std::vector<unsigned char>& ownMap = {}, unsigned seed = 1,
                          bool catPictures = true);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    World& world() { return *game; }
    // The keys and pads the World reads, with the game's own bindings.
    Controls& controls() { return keys; }
    Cat& cat() { return *game->getCat(); }
    ImgLib& images() { return img; }
    FXLib& sounds() { return fx; }
    BITMAP* screen() { return buffer; }

    // Straight into play on a level with the given item, as if the player
    // had come through the title and the pre-level screens.
    void startLevel(LEVEL_ENUM level, PLAYER_ITEM item);
    // One input frame with exactly these keys down, no tick.
    void frame(const std::string& keys);
    // One tick.
    void tick() { game->animate(); }

    // The library's key index of a key letter, or -1 for no key.
    static int keyOf(char letter);
    static void releaseAllKeys();

    // Starts the library without a display (32-bit colour), once per
    // process; false (with the library's reason in allegro_error) when it
    // cannot. In a process that has started it already (the game, for its
    // editor's proof) it is left as it is, and the key array stays the
    // keyboard's.
    static bool startLibrary();

private:
    static bool keysAreOurs();

    std::string previousDataFolder;
    bool dataFolderSet = false;
    ImgLib img;
    FXLib fx;
    BITMAP* buffer;
    Controls keys;
    World* game;
};

#endif
