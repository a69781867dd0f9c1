// A game of part of a set, as the level select starts one: the first level
// played, the last before the victory, each pack level's own tune, and a
// victory screen that counts the levels the game had.
#include "GameDir.h"
#include "ImgLib.h"
#include "headless/PlayHarness.h"
#include "levels/LevelSource.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<unsigned char> corridor()
{
    LevelGrid grid;
    std::vector<LevelError> errors;
    EXPECT_TRUE(compileLevelSource("grid\nSSSSSS\nS@..ES\nSSSSSS\n", grid, errors));
    return encodeMap(grid);
}

TEST(LevelRangeTest, TheRangeDecidesWhereAGameStartsAndEnds)
{
    const struct
    {
        int first;
        int last;
        std::vector<int> played;   // the level indexes in order, then the victory
    } rows[] = {
        {0, -1, {0, 1, 2, 3}}, {2, -1, {2, 3}},       {1, 1, {1}},
        {3, 3, {3}},           {9, -1, {0, 1, 2, 3}},   // no such level: the whole set
        {2, 1, {2, 3}},                                 // a last before the first: on to the end
    };
    PlayHarness h(gameDir());
    World& world = h.world();
    world.setOwnLevels({corridor(), corridor(), corridor(), corridor()});
    for (const auto& row : rows) {
        world.setGameState(WS_START);
        world.setLevelRange(row.first, row.last);
        std::vector<int> played;
        for (int n = 0; n < 6; n++) {
            world.setGameState(WS_NEXT_LEVEL);
            if (world.getGameState() == WS_YOU_WIN)
                break;
            played.push_back(world.getLevelIndex());
        }
        EXPECT_EQ(played, row.played) << row.first << " " << row.last;
        EXPECT_EQ(world.getGameState(), WS_YOU_WIN);
    }
}

TEST(LevelRangeTest, APackLevelPlaysItsOwnTuneElseTheBuiltInsInTurn)
{
    PlayHarness h(gameDir());
    World& world = h.world();
    world.setOwnLevels({corridor(), corridor(), corridor(), corridor()});
    world.setLevelTunes({MUSIC_DEEP, MUSIC_NONE, MUSIC_MEADOW, MUSIC_NONE});
    const MUSIC_ID expected[] = {MUSIC_DEEP, MUSIC_CAVES, MUSIC_MEADOW, MUSIC_MEADOW};
    world.setGameState(WS_START);
    for (MUSIC_ID tune : expected) {
        world.setGameState(WS_NEXT_LEVEL);
        EXPECT_EQ(h.sounds().getMusic(), tune) << world.getLevelIndex();
        world.setGameState(WS_PLAYING);
        EXPECT_EQ(h.sounds().getMusic(), tune) << world.getLevelIndex();
    }
}

// The picture's line "Three levels, ..." stays for a game of three levels and
// is painted over for any other count; the rest of the picture stays.
TEST(LevelRangeTest, TheVictoryLineCountsTheLevelsPlayed)
{
    PlayHarness h(gameDir());
    World& world = h.world();
    BITMAP* picture = h.images().getImg(IMG_YOUWIN);
    ASSERT_NE(picture, nullptr);
    const struct
    {
        int levels;
        int first;
        int last;
        bool lineRepainted;
    } rows[] = {
        {3, 0, -1, false},
        {1, 0, -1, true},
        {4, 1, -1, false},
        {4, 2, 2, true},
    };
    for (const auto& row : rows) {
        world.setOwnLevels(std::vector<std::vector<unsigned char>>(row.levels, corridor()));
        world.setLevelRange(row.first, row.last);
        world.setGameState(WS_YOU_WIN);
        world.render();
        int inLine = 0;
        int elsewhere = 0;
        for (int y = 0; y < 290; y++)
            for (int x = 0; x < 480; x++)
                if (getpixel(h.screen(), x, y) != getpixel(picture, x, y))
                    (y >= 100 && y < 120 ? inLine : elsewhere)++;
        EXPECT_EQ(inLine > 0, row.lineRepainted) << row.levels << " " << row.first << " " << row.last;
        EXPECT_EQ(elsewhere, 0) << row.levels << " " << row.first << " " << row.last;
    }
}

}
