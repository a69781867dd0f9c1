// The player's own levels: a source compiled in the game's library and played
// through the real World from its bytes, the refusals with every fault in
// place, and the built-in level read from its source equal to its map file.
#include "Exception.h"
#include "Level.h"
#include "LevelFactory.h"
#include "levels/LevelSource.h"
#include "Map.h"
#include "headless/HeadlessGame.h"
#include "headless/PlayHarness.h"
#include "TestAllegro.h"
#include "GameDir.h"
#include "LevelSources.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
bool inState(PlayHarness& h, WORLD_STATE state)
{
    return h.world().getGameState() == state;
}

TEST(OwnLevelTest, PlaysEachLevelInOrderWithTheChosenItemThenTheVictory)
{
    PlayHarness h(gameDir());
    h.world().setOwnLevels({compiledMap(CORRIDOR_LEVEL), compiledMap(CORRIDOR_LEVEL)});
    h.world().setItemChoice(ITEM_HOOK);

    h.world().setGameState(WS_START);
    h.world().setGameState(WS_NEXT_LEVEL);
    ASSERT_EQ(h.world().getGameState(), WS_PRELEVEL);
    EXPECT_EQ(h.cat().getCurItem(), ITEM_HOOK);
    h.world().setGameState(WS_PLAYING);
    ASSERT_NE(h.world().getLevel(), nullptr);
    EXPECT_EQ(h.world().getLevel()->getMap()->getMapCols(), 8);
    EXPECT_EQ(h.world().getLevel()->getSpawnX(), 1);
    EXPECT_EQ(h.world().getLevel()->getSpawnY(), 2);

    h.play(InputScript::parse("120 R"), [](PlayHarness& p) { return !inState(p, WS_PLAYING); });
    ASSERT_EQ(h.world().getGameState(), WS_PRELEVEL) << h.catState();
    EXPECT_EQ(h.world().getLevelIndex(), 1);
    EXPECT_EQ(h.cat().getCurItem(), ITEM_HOOK);

    h.world().setGameState(WS_PLAYING);
    h.play(InputScript::parse("120 R"), [](PlayHarness& p) { return !inState(p, WS_PLAYING); });
    EXPECT_EQ(h.world().getGameState(), WS_YOU_WIN) << h.catState();
    EXPECT_EQ(h.cat().getLives(), 3);
}

TEST(OwnLevelTest, BuiltInLevelFromItsSourceMatchesItsMapFile)
{
    startAllegro();
    ScopedCwd inGame(gameDir());
    LevelGrid grid;
    std::vector<std::string> faults;
    ASSERT_TRUE(compileLevelFile(std::string(POUNCE_SOURCE_DIR) + "/assets/levels/l2.txt", grid, faults));

    BITMAP* sheet = create_bitmap(512, 512);
    std::unique_ptr<Level> fromBytes(new Level(encodeMap(grid), sheet, 32, 32, nullptr));
    std::unique_ptr<Level> fromFile(new Level("res\\l2.map", sheet, 32, 32, nullptr));
    Map* a = fromBytes->getMap();
    Map* b = fromFile->getMap();
    ASSERT_EQ(a->getMapCols(), b->getMapCols());
    ASSERT_EQ(a->getMapRows(), b->getMapRows());
    for (int r = 0; r < a->getMapRows(); r++)
        for (int c = 0; c < a->getMapCols(); c++) {
            for (GRAPHIC_LAYER layer : {LAYER_BACKGROUND, LAYER_SOLID, LAYER_FOREGROUND})
                ASSERT_EQ(a->getTile(layer, c, r), b->getTile(layer, c, r)) << c << "," << r;
            ASSERT_EQ(a->getMapFlag(c, r), b->getMapFlag(c, r)) << c << "," << r;
        }
    EXPECT_EQ(fromBytes->getSpawnX(), fromFile->getSpawnX());
    EXPECT_EQ(fromBytes->getSpawnY(), fromFile->getSpawnY());
    fromBytes.reset();
    fromFile.reset();
    destroy_bitmap(sheet);
}

// Map bytes follow the file's rules: a short buffer reads 255 where it ends,
// a zero count or a missing count is no map.
TEST(OwnLevelTest, MapBytesFollowTheFileRules)
{
    startAllegro();
    BITMAP* sheet = create_bitmap(512, 512);
    {
        const std::vector<std::vector<unsigned char>> refused = {{}, {3}, {0, 2}, {2, 0}};
        for (const auto& bytes : refused)
            EXPECT_THROW(Level(bytes, sheet, 32, 32, nullptr), Exception) << bytes.size() << " bytes";

        Level shortOne(std::vector<unsigned char>{2, 1, 7}, sheet, 32, 32, nullptr);
        EXPECT_EQ(shortOne.getMap()->getTile(LAYER_BACKGROUND, 0, 0), 7);
        EXPECT_EQ(shortOne.getMap()->getTile(LAYER_BACKGROUND, 1, 0), 255);
        EXPECT_EQ(shortOne.getMap()->getMapFlag(1, 0), 255);
    }
    destroy_bitmap(sheet);
}

struct FaultCase
{
    const char* name;
    std::string source;
    std::vector<std::string> lines;   // as stderr shows them, after "l.txt:"
};

// The compiler goes on past a fault where it can, so one run shows them all.
TEST(OwnLevelTest, RefusalsListEveryFaultInPlace)
{
    const FaultCase cases[] = {
        {"definitions and cells",
         "Q = bg 1\n"
         "Z = bx 3\n"
         "Q = fg 2\n"
         "grid\n"
         "S@.?ES\n"
         "S@E\n"
         "SSSS!S\n",
         {"2:5: unknown field 'bx' (expected bg, solid, fg or flag)",
          "3:1: cell character 'Q' is already defined on line 1", "5:4: unknown tile character '?'",
          "6:4: row 2 has 3 cells, the first row has 6", "7:5: unknown tile character '!'",
          "6:2: a second spawn cell; the first is at 5:2"}},
        {"flags once the cells are sound",
         "grid\n"
         "S@..S\n"
         "SSSSS\n",
         {"1:1: the level has no exit cell (flag exit)"}},
        {"no grid", "# nothing\n", {"1:1: no \"grid\" line: the level has no cells"}},
    };
    const std::string dir = makeTempDir();
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/l.txt";
        writeText(path, c.source);
        LevelGrid grid;
        std::vector<std::string> faults;
        ASSERT_FALSE(compileLevelFile(path, grid, faults));
        std::vector<std::string> expected;
        for (const std::string& line : c.lines)
            expected.push_back(path + ":" + line);
        EXPECT_EQ(faults, expected);
    }

    LevelGrid grid;
    std::vector<std::string> faults;
    EXPECT_FALSE(compileLevelFile(dir + "/missing.txt", grid, faults));
    EXPECT_EQ(faults, std::vector<std::string>{dir + "/missing.txt: cannot open the level source"});
    removeTree(dir);
}

// Each row: what stands at the path, and the one line that refuses it, at
// once (a FIFO without a writer, /dev/zero and a huge file included).
TEST(OwnLevelTest, OnlyAPlainFileOfASensibleSizeIsRead)
{
    const std::string dir = makeTempDir();
    mkfifo((dir + "/fifo.txt").c_str(), 0600);
    mkdir((dir + "/folder.txt").c_str(), 0700);
    // Sparse: a 50 MB file costs no disk.
    const int huge = ::open((dir + "/huge.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(0, ftruncate(huge, 50L * 1024 * 1024));
    ::close(huge);
    const std::pair<std::string, std::string> rows[] = {
        {dir + "/fifo.txt", dir + "/fifo.txt is a FIFO, not a level source"},
        {dir + "/folder.txt", dir + "/folder.txt is a folder, not a level source"},
        {"/dev/zero", "/dev/zero is a device, not a level source"},
        {dir + "/huge.txt", dir + "/huge.txt is larger than the 256 KB a level source may be"},
    };
    for (const auto& row : rows) {
        LevelGrid grid;
        std::vector<std::string> faults;
        EXPECT_FALSE(compileLevelFile(row.first, grid, faults));
        EXPECT_EQ(faults, std::vector<std::string>{row.second});
    }
    removeTree(dir);
}

// A file that is no level at all lists a few dozen faults and how many more.
TEST(OwnLevelTest, AFileOfFaultsListsTheFirstFewDozen)
{
    const std::string dir = makeTempDir();
    std::string source = "grid\n";
    for (int row = 0; row < 100; row++)
        source += std::string(100, '?') + "\n";
    writeText(dir + "/l.txt", source);
    LevelGrid grid;
    std::vector<std::string> faults;
    EXPECT_FALSE(compileLevelFile(dir + "/l.txt", grid, faults));
    ASSERT_EQ(31u, faults.size());
    EXPECT_EQ(dir + "/l.txt:2:1: unknown tile character '?'", faults.front());
    EXPECT_EQ(dir + "/l.txt: and 9972 more faults", faults.back());
    removeTree(dir);
}

}

namespace {

// A level smaller than the window stands at its corner over the sky, or,
// asked to, in its middle, framed; the built-in ones fill the window as ever
// (the frame hashes hold them).
TEST(OwnLevelTest, ASmallLevelStandsAtTheCornerOrInTheMiddleOfTheView)
{
    startAllegro();
    LevelGrid grid;
    std::vector<LevelError> errors;
    ASSERT_TRUE(compileLevelSource("grid\nSSSSS\nS@.ES\nSSSSS\n", grid, errors));
    HeadlessGame game(gameDir(), encodeMap(grid));
    game.sounds().silence();
    game.startLevel(LEVEL_1, ITEM_HOOK);
    BITMAP* picture = game.screen();
    struct Probe
    {
        int x, y;
        bool level;
    };
    const struct
    {
        bool centred;
        int around;
        std::vector<Probe> probes;
    } views[] = {
        // 160 by 96 pixels from the corner, the sky around; the probes in
        // the level fall on its stone.
        {false,
         makecol(86, 198, 226),
         {{16, 16, true},
          {144, 48, true},
          {80, 80, true},
          {160, 50, false},
          {80, 96, false},
          {5, 300, false},
          {479, 319, false},
          {300, 10, false}}},
        // 160 by 96 pixels in 480 by 320: from 160,112 to 319,207.
        {true,
         makecol(36, 36, 44),
         {{5, 300, false},
          {159, 150, false},
          {160, 150, true},
          {319, 150, true},
          {320, 150, false},
          {240, 111, false},
          {240, 112, true},
          {240, 207, true},
          {240, 208, false}}},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.centred ? "centred" : "at the corner");
        game.world().setCentreSmallLevels(view.centred);
        game.world().render();
        for (const Probe& p : view.probes)
            EXPECT_EQ(p.level, getpixel(picture, p.x, p.y) != view.around) << p.x << "," << p.y;
    }
}

}
