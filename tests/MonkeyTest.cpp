// The real levels under random key states: every level with every item, tick
// after tick, with the play rules checked after each one; and the heap held
// flat across a thousand deaths and level rebuilds.
#include "Cat.h"
#include "Level.h"
#include "headless/PlayHarness.h"
#include "PlayInvariants.h"
#include "World.h"
#include "GameDir.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POUNCE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define POUNCE_ASAN 1
#endif
#ifdef POUNCE_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

const int TICKS_PER_RUN = 12000;   // 9 runs: 108,000 ticks in all
const int DRAW_EVERY = 3;
// Lives are topped up so deaths rebuild the run's level; a stay off the play
// screen longer than this (a reached exit) is ended by starting it again.
const int MAX_TICKS_AWAY = 10;
// A whole number of rounds of the nine level and item pairs, so both measures
// are taken on the same level with the same item.
const int PAIRS = 9;
const int DEATHS = 112 * PAIRS;
// Less than one byte per death: any leak that comes with a death or a rebuild
// shows above it.
const long HEAP_SLACK = DEATHS - 1;
// Bytes the program holds on the heap right now. The sanitizers' allocator
// keeps its own count; the C library's covers the plain build.
long liveHeapBytes()
{
#ifdef POUNCE_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long>(mallinfo2().uordblks);
#endif
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Each tick each play key flips with a chance of one in `flip`, so holds,
// taps and chords of every length happen. Esc is never pressed.
std::string randomKeys(std::mt19937& dice, std::string& held)
{
    static const std::string KEYS = "LRUSC";
    std::string now;
    for (char k : KEYS) {
        const bool down = held.find(k) != std::string::npos;
        const bool flip = dice() % 5 == 0;
        if (down != flip)
            now += k;
    }
    held = now;
    return now;
}

struct MonkeyRun
{
    LEVEL_ENUM level;
    PLAYER_ITEM item;
};

std::string describe(const MonkeyRun& run)
{
    static const char* const ITEMS[] = {"Shovel", "Rocket", "Hook"};
    return "Level" + std::to_string(run.level + 1) + ITEMS[run.item];
}

void PrintTo(const MonkeyRun& run, std::ostream* out)
{
    *out << describe(run);
}

class MonkeyTest : public ::testing::TestWithParam<MonkeyRun>
{};

TEST_P(MonkeyTest, RandomKeysNeverBreakThePlayRules)
{
    const MonkeyRun run = GetParam();
    PlayHarness game(gameDir(), 1000u + run.level * 10u + run.item);
    std::mt19937 dice(7u + run.level * 3u + run.item);
    game.startLevel(run.level, run.item);

    int away = 0, deaths = 0, restarts = 0;
    std::string held;
    for (int tick = 0; tick < TICKS_PER_RUN; tick++) {
        game.setDrawing(tick % DRAW_EVERY == 0);
        game.cat().setLives(3);
        const CAT_ACTION before = game.cat().getAction();
        game.step(randomKeys(dice, held));

        const std::string broken = playInvariantViolation(game.world(), true);
        ASSERT_EQ("", broken) << game.catState();
        if (before == ACTION_DYING && game.cat().getAction() != ACTION_DYING)
            deaths++;

        away = game.world().getGameState() == WS_PLAYING ? 0 : away + 1;
        if (away > MAX_TICKS_AWAY) {
            game.startLevel(run.level, run.item);
            restarts++;
            away = 0;
        }
    }
    std::cout << "monkey " << describe(run) << ": " << TICKS_PER_RUN << " ticks, " << deaths << " deaths, " << restarts
              << " restarts\n";
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndItem, MonkeyTest,
                         ::testing::Values(MonkeyRun{LEVEL_1, ITEM_SHOVEL}, MonkeyRun{LEVEL_1, ITEM_ROCKETLAUNCHER},
                                           MonkeyRun{LEVEL_1, ITEM_HOOK}, MonkeyRun{LEVEL_2, ITEM_SHOVEL},
                                           MonkeyRun{LEVEL_2, ITEM_ROCKETLAUNCHER}, MonkeyRun{LEVEL_2, ITEM_HOOK},
                                           MonkeyRun{LEVEL_3, ITEM_SHOVEL}, MonkeyRun{LEVEL_3, ITEM_ROCKETLAUNCHER},
                                           MonkeyRun{LEVEL_3, ITEM_HOOK}),
                         [](const ::testing::TestParamInfo<MonkeyRun>& info) { return describe(info.param); });

// A death with lives left rebuilds the level from its files, the last one
// leads to the game-over screen and a new game; a thousand of them, on every
// level with every item, after random play that digs, fires and hooks, leave
// the heap where it was.
TEST(MonkeySoakTest, HeapStaysFlatAcrossAThousandDeathsAndRebuilds)
{
    PlayHarness game(gameDir(), 5);
    game.setDrawing(true);
    std::mt19937 dice(11);
    std::string held;

    auto dieOnce = [&](int i) {
        const LEVEL_ENUM level = static_cast<LEVEL_ENUM>(i % 3);
        const PLAYER_ITEM item = static_cast<PLAYER_ITEM>((i / 3) % 3);
        if (game.world().getGameState() != WS_PLAYING || game.world().getLevelIndex() != level)
            game.startLevel(level, item);
        game.cat().setCurItem(item);
        for (int t = 0; t < 8; t++)
            game.step(randomKeys(dice, held));
        // Whatever the cat was doing ends; then it dies where it stands.
        for (int t = 0; t < 200 && game.cat().getAction() != ACTION_IDLE && game.cat().getAction() != ACTION_WALK; t++)
            game.step("");
        game.cat().setAction(ACTION_DYING);
        for (int t = 0; t < 40 && game.cat().getAction() == ACTION_DYING; t++)
            game.step("");
        // Measured with no projectile in flight, so every measure holds the same things.
        for (int t = 0; t < 100 && game.cat().getProjectile(); t++)
            game.step("");
    };

    // The first rounds load every picture and sound the rounds use.
    for (int i = 0; i < 2 * PAIRS; i++)
        dieOnce(i);
    const long heapBefore = liveHeapBytes();
    const long rssBefore = residentKb();
    for (int i = 0; i < DEATHS; i++)
        dieOnce(i);
    const long heapAfter = liveHeapBytes();
    const long rssAfter = residentKb();

    std::cout << "monkey soak: " << DEATHS << " deaths, heap " << heapBefore << " -> " << heapAfter << " bytes, RSS "
              << rssBefore << " -> " << rssAfter << " KiB\n";
    EXPECT_LE(heapAfter - heapBefore, HEAP_SLACK);
    EXPECT_GE(heapAfter - heapBefore, -HEAP_SLACK);
}

}
