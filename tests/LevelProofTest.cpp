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

TEST(LevelProofTest, AStopFlagEndsTheSearch)
{
    std::atomic<bool> stop(true);
    LevelProof proof(gameDir(), LEVEL_3, ITEM_ROCKETLAUNCHER, 3);
    EXPECT_FALSE(proof.run(stop));
    EXPECT_LT(proof.stateCount(), 100u) << "the search stops at its first look at the flag";
}
