// The play harness of the level proof and the level check: the real World on
// a memory back buffer with the library started headless, keys written to its
// key[] array one input frame at a time, and a fixed random seed. Needs no
// test framework, so that an installed program can use it.
#ifndef POUNCE_PROOF_HARNESS_H
#define POUNCE_PROOF_HARNESS_H

#include "Cat.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "Level.h"
#include "World.h"

#include <string>
#include <vector>

struct BITMAP;

class ProofHarness
{
public:
    // gameDir holds the res folder the game reads; it is the current folder
    // for the harness's lifetime. ownMap, when not empty, is the one level
    // played (map file bytes) in place of the built-in ones.
    explicit ProofHarness(const std::string& gameDir, const std::vector<unsigned char>& ownMap = {});
    ~ProofHarness();
    ProofHarness(const ProofHarness&) = delete;
    ProofHarness& operator=(const ProofHarness&) = delete;

    World& world() { return *game; }
    Cat& cat() { return *game->getCat(); }

    // Straight into play on a level with the given item.
    void startLevel(LEVEL_ENUM level, PLAYER_ITEM item);
    // One input frame with exactly these keys down (L R U S C), no tick.
    void frame(const std::string& keys);
    // One tick.
    void tick() { game->animate(); }

    // Starts the library without a display, once per process; false (with
    // the library's reason in allegro_error) when it cannot.
    static bool startLibrary();

private:
    std::string previousDir;
    ImgLib img;
    FXLib fx;
    BITMAP* buffer;
    World* game;
};

#endif
