// The level proof as a program on small levels of its own: a level without a
// trap passes, a pit the cat can neither leave nor die in is reported with the
// keys that lead into it, and an exit out of reach fails from the spawn. As a
// library: any number of threads gives the same answers, and a stop flag
// ends a search. The real levels are proved by CTest's levelproof.* runs.
#include "GameDir.h"
#include "LevelFixture.h"
#include "headless/LevelProof.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct ProofCase
{
    const char* what;
    std::vector<std::string> rows;
    const char* item;
    int framesPerTick;
    int wantStatus;
    const char* wantLine;   // a line the report must hold
};

// What the program printed and the status it ended with.
struct Report
{
    int status;
    std::string text;
};

Report prove(const std::vector<std::string>& rows, const char* item, int framesPerTick)
{
    const std::string dir = makeTempDir();
    writeLevelRes(dir, rows);
    const std::string out = dir + "/report.txt";
    const std::string command = std::string(POUNCE_LEVELPROOF_EXE) + " " + dir + " 1 " + item + " " +
                                std::to_string(framesPerTick) + " > " + out + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    removeTree(dir);
    return Report{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// A pit two cells deep: a jump lifts the cat 36 pixels, so once in, it
// cannot get out. Under its floor of loose soil lies a deadly cell: the
// shovel can end the run there, the hook cannot.
// clang-format off
const std::vector<std::string> PIT = {
    "........",
    "S.....E.",
    "##..####",
    "##..####",
    "##DD####",
    "##!!####",
    "########",
};
// clang-format on

}   // namespace

TEST(LevelProofTest, FindsTrapsAndTheKeysThatLeadIntoThem)
{
    const char* const PIT_TRAP = "trap: neither the exit nor a death can be reached";
    const std::vector<ProofCase> cases = {
        // clang-format off
        {"flat ground to the exit", {
             "........",
             "S.....E.",
             "########",
         }, "shovel", 1, 0, "no trap"},
        // clang-format on
        {"a pit and the hook", PIT, "hook", 1, 1, PIT_TRAP},
        {"a pit and the hook, three frames to a tick", PIT, "hook", 3, 1, PIT_TRAP},
        {"a pit and the shovel", PIT, "shovel", 1, 0, "no trap"},
        // clang-format off
        {"an exit behind a wall", {
             "....#...",
             "S...#.E.",
             "########",
         }, "rocket", 1, 1, "the exit cannot be reached from the spawn"},
        // clang-format on
    };
    for (const ProofCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Report report = prove(c.rows, c.item, c.framesPerTick);
        EXPECT_EQ(c.wantStatus, report.status) << report.text;
        EXPECT_NE(std::string::npos, report.text.find(c.wantLine)) << report.text;
        EXPECT_NE(std::string::npos, report.text.find("states searched")) << report.text;
        if (std::string(c.wantLine) == PIT_TRAP) {
            // The keys that lead there: Right, into the pit.
            EXPECT_NE(std::string::npos, report.text.find(" R\n")) << report.text;
        }
    }
}

TEST(LevelProofTest, ThreadsGiveTheSameStatesTrapAndScript)
{
    // The pit with its deadly floor, and the shovel that can dig down to it.
    const std::vector<std::string>& rows = PIT;
    const std::string dir = makeTempDir();
    writeLevelRes(dir, rows);
    for (PLAYER_ITEM item : {ITEM_SHOVEL, ITEM_HOOK}) {
        SCOPED_TRACE(item);
        LevelProof alone(dir, LEVEL_1, item, 3, {}, 1);
        LevelProof shared(dir, LEVEL_1, item, 3, {}, 2);
        alone.run();
        shared.run();
        EXPECT_EQ(alone.stateCount(), shared.stateCount());
        EXPECT_EQ(alone.edgeCount(), shared.edgeCount());
        EXPECT_EQ(alone.exitCount(), shared.exitCount());
        std::string whyAlone, whyShared;
        const int trap = alone.firstTrap(whyAlone);
        EXPECT_EQ(trap, shared.firstTrap(whyShared));
        EXPECT_EQ(whyAlone, whyShared);
        if (trap >= 0) {
            EXPECT_EQ(alone.describe(trap), shared.describe(trap));
            EXPECT_EQ(alone.script(trap), shared.script(trap));
        }
        std::vector<std::string> routeAlone, routeShared;
        EXPECT_EQ(alone.shortestRoute(routeAlone), shared.shortestRoute(routeShared));
        EXPECT_EQ(routeAlone, routeShared);
    }
    removeTree(dir);
}

// Wherever the spawn is, the search puts every state it meets back into the
// game, a jump too: in the air (the cat falls first), over a pad, under a
// ceiling, against each edge of the map and standing on its bottom edge.
// Every one of these levels can be finished and holds no trap.
TEST(LevelProofTest, ASpawnAnywhereIsProven)
{
    // clang-format off
    const std::vector<ProofCase> cases = {
        {"in the air", {
             "..........",
             ".S........",
             ".......E..",
             "##########",
         }, "shovel", 1, 0, "no trap"},
        {"high in the air, a rocket fired as the cat falls", {
             "..........",
             ".S........",
             "..........",
             "..........",
             "......#E..",
             "##########",
         }, "rocket", 1, 0, "no trap"},
        {"over a pad, which sends the falling cat on", {
             "..........",
             ".S........",
             ".A...A..E.",
             "##########",
         }, "hook", 1, 0, "no trap"},
        {"under a ceiling", {
             "..........",
             "###.......",
             ".S.....E..",
             "##########",
         }, "hook", 3, 0, "no trap"},
        {"against the left edge, in the air", {
             "S.........",
             "..........",
             ".......E..",
             "##########",
         }, "shovel", 3, 0, "no trap"},
        {"against the right edge, in the air", {
             ".........S",
             "..........",
             "..E.......",
             "##########",
         }, "hook", 1, 0, "no trap"},
        {"on the map's bottom edge", {
             "..........",
             "..........",
             ".S.....E..",
         }, "rocket", 3, 0, "no trap"},
    };
    // clang-format on
    for (const ProofCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Report report = prove(c.rows, c.item, c.framesPerTick);
        EXPECT_EQ(c.wantStatus, report.status) << report.text;
        EXPECT_NE(std::string::npos, report.text.find(c.wantLine)) << report.text;
    }
}

// A room of loose soil the shovel can dig in any order: its states grow
// with every cell dug. A small budget stops the search soon, which then
// answers no verdict; a budget of time does the same.
TEST(LevelProofTest, ASearchPastItsBudgetGivesUpWithoutAVerdict)
{
    // clang-format off
    const std::vector<std::string> soil = {
        "..........",
        "S........E",
        "DDDDDDDDDD",
        "DDDDDDDDDD",
        "DDDDDDDDDD",
        "##########",
    };
    // clang-format on
    startAllegro();
    const std::string dir = makeTempDir();
    writeLevelRes(dir, soil);
    LevelProof::Budget memory;
    memory.bytes = std::size_t(8) << 20;
    LevelProof::Budget time;
    time.seconds = 1e-9;
    for (const LevelProof::Budget& budget : {memory, time}) {
        SCOPED_TRACE(budget.bytes > 0 ? "memory" : "time");
        LevelProof proof(dir, LEVEL_1, ITEM_SHOVEL, 1, {}, 1);
        proof.setBudget(budget);
        EXPECT_FALSE(proof.run());
        EXPECT_TRUE(proof.gaveUp());
        EXPECT_GT(proof.stateCount(), 0u);
        EXPECT_EQ("not proven: the search is too large (" + std::to_string(proof.stateCount()) + " states)",
                  proof.gaveUpWords());
        std::string why;
        EXPECT_THROW(proof.firstTrap(why), std::logic_error) << "no verdict from a search that gave up";
        EXPECT_THROW(proof.spawnReachesExit(), std::logic_error);
    }
    // The same room proven in full by the hook, which digs nothing, inside
    // the small budget: the budget stops only a search that outgrows it.
    LevelProof hook(dir, LEVEL_1, ITEM_HOOK, 1, {}, 1);
    hook.setBudget(memory);
    EXPECT_TRUE(hook.run());
    EXPECT_FALSE(hook.gaveUp());
    EXPECT_TRUE(hook.spawnReachesExit());
    removeTree(dir);
}

// Small levels where a slip in the search would change its answer: each
// row names the answer that would go wrong. The shortest route and the
// first trap, at one input frame a tick, one game.
struct AnswerCase
{
    const char* what;
    std::vector<std::string> rows;
    PLAYER_ITEM item;
    int routeTicks;        // -1: the exit cannot be reached
    const char* trapWhy;   // "": no trap
    int useLimit;          // 0: the search's own
};

TEST(LevelProofTest, AnswersThatASlipInTheSearchWouldChange)
{
    const char* const STUCK = "neither the exit nor a death can be reached";
    // clang-format off
    const std::vector<AnswerCase> cases = {
        // Two states that differ only in the cells dug away are two: the
        // cat stands where it stood before it dug the soil in front of it,
        // and only then can it walk on, into a pit too deep to leave.
        {"a trap behind a dug cell", {
             "......#....",
             "E....SD....",
             "#######..##",
             "#######..##",
             "###########",
         }, ITEM_SHOVEL, 28, STUCK, 0},
        // And only through the dug cell is the exit reached.
        {"a route through a dug cell", {
             "......#....",
             "....S.D..E.",
             "###########",
         }, ITEM_SHOVEL, 36, "", 0},
        // The hook fired sideways pulls the cat across the fire pit into
        // the far exit; fired up it pulls the cat into the near exit
        // overhead, far sooner. The sideways use is tried first: the exit
        // keeps the fewest ticks, not the first way found.
        {"two uses into the exit, the slower tried first", {
             "....#H.........",
             ".....E.........",
             "...S.!!!!!!HE#.",
             "###############",
         }, ITEM_HOOK, 19, "", 0},
        // Two ways into one place, the first the search meets the longer:
        // the shortest route takes the later, shorter one.
        {"a place first reached the long way", {
             "....A..E.",
             "....A..H.",
             "..S.#....",
             "..#......",
         }, ITEM_HOOK, 38, "", 0},
        // A hook pull across the room, with the search told that a use of
        // more than a few ticks never ends: the cat is not handed back, a
        // trap, and the keys into it end with the press.
        {"an item use that never hands the cat back", {
             "..........",
             "S.E......H",
             "##########",
         }, ITEM_HOOK, 11, "an item use that never ends", 8},
    };
    // clang-format on
    startAllegro();
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = makeTempDir();
        writeLevelRes(dir, c.rows);
        LevelProof proof(dir, LEVEL_1, c.item, 1, {}, 1);
        if (c.useLimit > 0)
            proof.setUseLimit(c.useLimit);
        ASSERT_TRUE(proof.run());
        std::vector<std::string> route;
        EXPECT_EQ(c.routeTicks, proof.shortestRoute(route));
        std::string why;
        const int trap = proof.firstTrap(why);
        EXPECT_EQ(c.trapWhy, trap >= 0 ? why : std::string());
        if (std::string(c.trapWhy) == "an item use that never ends") {
            const std::string keys = proof.script(trap);
            EXPECT_EQ("1 C\n", keys.substr(keys.rfind('\n', keys.size() - 2) + 1)) << keys;
        }
        removeTree(dir);
    }
}

TEST(LevelProofTest, AStopFlagEndsTheSearch)
{
    std::atomic<bool> stop(true);
    LevelProof proof(gameDir(), LEVEL_3, ITEM_ROCKETLAUNCHER, 3);
    EXPECT_FALSE(proof.run(stop));
    EXPECT_LT(proof.stateCount(), 100u) << "the search stops at its first look at the flag";
}
