// Common ground of the fuzz targets: the headless library, a scratch game
// folder holding a copy of the build's res files, and a short play of the
// real World on whatever the fuzzed file made of the level, with the play
// rules checked after every tick.
#ifndef POUNCE_FUZZ_GAME_H
#define POUNCE_FUZZ_GAME_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BITMAP;

// Once per process, from LLVMFuzzerInitialize.
void fuzzStart();

// Writes the bytes to a file of the scratch game folder ("res/l1.map") and
// returns its full path.
std::string fuzzWrite(const char* relativePath, const uint8_t* data, size_t size);

// Plays level 1 of the scratch folder, or ownMap (map file bytes, the way
// pounce --level plays a compiled source) when given, with each item under
// fixed pseudo-random keys. A broken rule is reported on stderr and aborts, which
// the fuzzer records as a crash with the input that caused it.
void fuzzPlay(bool boxInsideMap, const std::vector<unsigned char>& ownMap = {});

// Aborts with the message when the condition is false.
void fuzzCheck(bool condition, const char* message);

// A tile sheet of some shape for a Tileset: a blank picture of w x h pixels
// cut into tiles of tileW x tileH.
struct FuzzSheet
{
    int w, h, tileW, tileH;
    BITMAP* picture;
};

// The sheets a loader is tried with: the real 256-tile sheet, one of a few
// tiles, one too small for any tile, and the target's own odd shape. Their
// pictures are made once, from LLVMFuzzerInitialize, and kept for the
// process's life in a global array: never freed, unlike a vector's storage,
// it keeps them reachable when the leak check runs at exit.
const int FUZZ_SHEETS = 4;
std::array<FuzzSheet, FUZZ_SHEETS> fuzzSheets(int oddW, int oddH, int oddTileW, int oddTileH);

#endif
