// pounce-levelcheck as a program, the way a level maker runs it: a verdict on
// a built-in level (one item; the full proof of every level is levelproof's),
// a level made to hold a trap with the keys into it, the refusal of a source
// with faults, and the level's picture.
#include "TestAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

struct CheckRun
{
    int status;
    std::string out;
    std::string err;
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CheckRun check(const std::string& dir, const std::string& args)
{
    const std::string command =
        "cd " + dir + " && " + std::string(POUNCE_LEVELCHECK_EXE) + " " + args + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    return CheckRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(dir + "/out.txt"), readAll(dir + "/err.txt")};
}

// A pit two cells deep the cat cannot jump out of; with the hook nothing
// ends a run in it.
const char* const PIT =
    "grid\n"
    "........\n"
    "@.....E.\n"
    "SS..SSSS\n"
    "SS..SSSS\n"
    "SSSSSSSS\n";

// A room of loose soil over stone: the shovel can dig its cells in any
// order, and its search outgrows a small budget.
const char* const SOIL =
    "grid\n"
    "..........\n"
    "@........E\n"
    "%%%%%%%%%%\n"
    "%%%%%%%%%%\n"
    "%%%%%%%%%%\n"
    "SSSSSSSSSS\n";

class LevelCheckTest : public testing::Test
{
protected:
    void SetUp() override { dir = makeTempDir(); }
    void TearDown() override { removeTree(dir); }
    std::string dir;
};

TEST_F(LevelCheckTest, BuiltInLevelIsGoodWithItsRouteAndJumpWindow)
{
    const CheckRun run = check(dir, "--item shovel " + std::string(POUNCE_SOURCE_DIR) + "/assets/levels/l1.txt");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("shovel: can finish; shortest route "), std::string::npos) << run.out;
    // The first jump of the level, from the spawn onto the first ledge, has
    // to come on its very tick.
    EXPECT_NE(run.out.find("shovel: the narrowest of the 5 jumps on the shortest route, the jump at 1.35 s, must be "
                           "pressed on exactly that tick\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("shovel: no trap (1 input frame per tick, 109374 states, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("shovel: no trap (3 input frames per tick, 115561 states, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("good: the shovel can finish and cannot be trapped (224935 states searched in "),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("every item"), std::string::npos) << "only the shovel was checked";
    EXPECT_EQ(run.out.find("rocket"), std::string::npos) << "only the item asked for is checked";
}

TEST_F(LevelCheckTest, TrapIsReportedWithTheKeysIntoIt)
{
    writeText(dir + "/pit.txt", PIT);
    const CheckRun run = check(dir, "--item hook pit.txt");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("hook: can finish"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("hook: TRAP (1 input frame per tick): neither the exit nor a death can be reached"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("keys from the spawn"), std::string::npos) << run.out;
    // The shortest script: a jump from the spawn, carried right into the pit.
    EXPECT_NE(run.out.find("  at x 48 y 16 (cell 2,1) speed 6,9 action 2 facing right\n"
                           "  keys from the spawn, one line per run of input frames (1 to a tick):\n"
                           "    1 S\n"
                           "    3 R\n"
                           "    6 -\n"),
              std::string::npos)
        << run.out;
    // The jump over the pit to the exit may come late, never early.
    EXPECT_NE(run.out.find("hook: the narrowest of the 2 jumps on the shortest route, the jump at 1.15 s, may be "
                           "pressed up to 2 ticks later, not earlier (a window of 3 ticks)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("NOT good"), std::string::npos) << run.out;
}

// A pack of two levels, the second with the pit: the certificate holds each
// level's hash and verdicts and the pack is NOT good; each item that can
// finish leaves its route; a pack with faults is refused and writes nothing.
TEST_F(LevelCheckTest, PackGetsItsCertificateAndRoutes)
{
    const std::string pack = dir + "/pack";
    ASSERT_EQ(mkdir(pack.c_str(), 0700), 0);
    writeText(pack + "/pack.cfg", "name = Pits\nlevel = room.txt\nlevel = pit.txt, deep\n");
    writeText(pack + "/room.txt", "grid\nSSSSSSSS\nS......S\nS@....ES\nSSSSSSSS\n");
    writeText(pack + "/pit.txt", PIT);
    const CheckRun run = check(dir, "--pack pack");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("NOT good: pit.txt with the shovel and 2 more"), std::string::npos) << run.out;
    const std::string certificate = readAll(pack + "/certificate.txt");
    EXPECT_NE(certificate.find("\ntool = pounce-levelcheck "), std::string::npos) << certificate;
    EXPECT_NE(certificate.find("\npaces = 1 2 3 7\n"), std::string::npos) << certificate;
    EXPECT_NE(certificate.find("\nlevel = room.txt, "), std::string::npos) << certificate;
    EXPECT_NE(certificate.find(", hook trapped, seal "), std::string::npos) << certificate;
    for (const char* route : {"room-shovel.keys", "room-rocket.keys", "room-hook.keys", "pit-hook.keys"})
        EXPECT_FALSE(readAll(pack + "/" + route).empty()) << route;

    writeText(pack + "/pack.cfg", "name = Pits\nlevel = room.txt, disco\n");
    std::remove((pack + "/certificate.txt").c_str());
    const CheckRun refused = check(dir, "--pack pack");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "pack/pack.cfg:2: unknown tune 'disco' (meadow, caves, deep, prowl, mine, embers, lake)\n");
    EXPECT_TRUE(readAll(pack + "/certificate.txt").empty());
}

// A level maker puts the spawn a cell above the ground all the time: the
// cat falls first, and the level is proven like any other.
TEST_F(LevelCheckTest, ASpawnInTheAirIsProven)
{
    writeText(dir + "/air.txt", "grid\n..........\n.@........\n.......E..\nGGGGGGGGGG\n");
    const CheckRun run = check(dir, "air.txt");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("good: every item can finish and none can be trapped"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

// A proof that outgrows its budget says so and gives no verdict, and the
// checker ends with a status of its own: 3 when a proof gave up (a pack's
// certificate is then not written), 4 when a file could not be written.
TEST_F(LevelCheckTest, AProofPastItsBudgetGivesUpWithAStatusOfItsOwn)
{
    writeText(dir + "/soil.txt", SOIL);
    const CheckRun run = check(dir, "--item shovel --frames 1 --memory 8 soil.txt");
    EXPECT_EQ(run.status, 3) << run.out << run.err;
    EXPECT_NE(run.out.find("shovel: not proven: the search is too large ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("NOT proven: a proof gave up"), std::string::npos) << run.out;
    for (const char* verdict : {"cannot finish", "can finish", "TRAP", "no trap"})
        EXPECT_EQ(run.out.find(verdict), std::string::npos) << verdict << " in\n" << run.out;

    const std::string pack = dir + "/pack";
    ASSERT_EQ(mkdir(pack.c_str(), 0700), 0);
    writeText(pack + "/pack.cfg", "name = Soil\nlevel = soil.txt\n");
    writeText(pack + "/soil.txt", SOIL);
    const CheckRun packRun = check(dir, "--memory 8 --pack pack");
    EXPECT_EQ(packRun.status, 3) << packRun.out << packRun.err;
    EXPECT_NE(packRun.out.find("NOT certified: soil.txt with the shovel was not proven"), std::string::npos)
        << packRun.out;
    EXPECT_TRUE(readAll(pack + "/certificate.txt").empty());

    // A certificate that cannot be written: its name is taken by a folder.
    writeText(pack + "/pack.cfg", "name = Room\nlevel = room.txt\n");
    writeText(pack + "/room.txt", "grid\nSSSSSSSS\nS......S\nS@....ES\nSSSSSSSS\n");
    ASSERT_EQ(mkdir((pack + "/certificate.txt").c_str(), 0700), 0);
    const CheckRun unwritten = check(dir, "--pack pack");
    EXPECT_EQ(unwritten.status, 4) << unwritten.out << unwritten.err;
}

TEST_F(LevelCheckTest, RefusalsAndUsage)
{
    writeText(dir + "/bad.txt", "grid\nS@.?E\nSS\n");
    const CheckRun faults = check(dir, "bad.txt");
    EXPECT_EQ(faults.status, 2);
    EXPECT_EQ(faults.err,
              "bad.txt:2:4: unknown tile character '?'\n"
              "bad.txt:3:3: row 2 has 2 cells, the first row has 5\n");
    EXPECT_EQ(faults.out, "");

    for (const char* args :
         {"", "--item spoon pit.txt", "--bogus pit.txt", "--picture pit.txt", "--picture pit.txt pit.png",
          "--memory 0 pit.txt", "--memory lots pit.txt", "--seconds -5 pit.txt", "--seconds pit.txt"}) {
        writeText(dir + "/pit.txt", PIT);
        EXPECT_EQ(check(dir, args).status, 2) << args;
    }
    const CheckRun help = check(dir, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--pack DIR", "--picture", "--memory MB", "--seconds S", "3 a proof gave up"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " in\n" << help.out;
}

TEST_F(LevelCheckTest, PictureIsTheWholeLevel)
{
    writeText(dir + "/pit.txt", PIT);
    const CheckRun run = check(dir, "--picture pit.txt pit.bmp");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    startAllegro();
    BITMAP* picture = load_bitmap((dir + "/pit.bmp").c_str(), nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 8 * 32);
    EXPECT_EQ(picture->h, 5 * 32);
    // Sky in the open top row, stone in the bottom one.
    EXPECT_EQ(getpixel(picture, 100, 10), makecol(86, 198, 226));
    EXPECT_NE(getpixel(picture, 100, 4 * 32 + 10), makecol(86, 198, 226));
    destroy_bitmap(picture);
}

}
