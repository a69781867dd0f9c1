// The level select: what opens what and what a pick plays (a level from
// there on with drawn items, a finished level practised alone with a picked
// item, a continue at the furthest level reached), the screen's rows and
// keys, and its picture.
#include "TempFolderTest.h"

#include "BestTimes.h"
#include "desktop/Controls.h"
#include "levels/LevelSource.h"
#include "menus/LevelSelect.h"
#include "menus/LevelSelectScreen.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const int RANDOM = LevelPick::ITEM_RANDOM;

// EXPECT_TRUE and not ASSERT_TRUE, since a failing ASSERT returns without a value and so does not
// compile in a function that returns one.
std::vector<unsigned char> corridor()
{
    LevelGrid grid;
    std::vector<LevelError> errors;
    EXPECT_TRUE(compileLevelSource("grid\nSSSSSS\nS@..ES\nSSSSSS\n", grid, errors));
    return encodeMap(grid);
}

// A pack of four levels a b c d; the player has finished a and b.
LevelSet fourLevels()
{
    Pack pack;
    pack.folder = "/packs/four";
    pack.manifest.name = "Four";
    for (const char* name : {"a", "b", "c", "d"}) {
        // A row's title is the file name without its ending: c.txt shows as c, in the rows and in
        // the refusals.
        pack.manifest.levels.push_back(PackLevel{std::string(name) + ".txt", MUSIC_NONE, 1});
        pack.maps.push_back(corridor());
        // The player's files know a pack level by its hash with an m in front, so the last letter
        // ties the lines written in SetUp to a, b, c or d. The four must differ, or a line for one
        // would match another.
        pack.hashes.push_back(std::string("000000000000000") + name);
    }
    pack.proven = true;
    return packLevelSet(pack);
}

// Puts a player's saved state on disk: the first built-in level is finished, and a and b of the
// pack. Each test makes its LevelSelect after that, with the built-in set as number 0 and the pack
// as number 1.
class LevelSelectTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, as dir is used right after it. The folder has to exist before
        // the files, since an ofstream creates no directories.
        TempFolderTest::SetUp();
        folder = dir + "/pounce";
        mkdir(folder.c_str(), 0700);
        set = fourLevels();
        // The line is keyed by the set's progressName, so set must be filled before this. The
        // unnamed stream closes at the end of the statement, so the file is complete before a test
        // reads it.
        std::ofstream(folder + "/progress.cfg")
            << "[finished]\n"
            << set.progressName << " = m000000000000000a m000000000000000b\npounce = l1\n";
        std::ofstream(folder + "/bests.cfg") << "[bests]\nm000000000000000a-hook = 60\nl1-shovel = 200\n";
    }
    std::string folder;
    LevelSet set;
};

// A level is open when it is finished or follows a finished one: with a and b finished, c is open
// and d locked. The furthest level is the last open one, counted from 0, so 1 for the built-in set
// and 2 for the pack.
TEST_F(LevelSelectTest, RowsShowBestsFinishedOpenAndLocked)
{
    LevelSelect select({builtInLevelSet(), set}, folder);
    ASSERT_EQ(select.setCount(), 2);
    const struct
    {
        int set;
        int level;
        bool finished;
        bool open;
    } rows[] = {
        {0, 0, true, true}, {0, 1, false, true}, {0, 2, false, false}, {1, 0, true, true},
        {1, 1, true, true}, {1, 2, false, true}, {1, 3, false, false},
    };
    for (const auto& row : rows) {
        const LevelRow& shown = select.rows(row.set)[row.level];
        EXPECT_EQ(shown.finished, row.finished) << row.set << " " << row.level;
        EXPECT_EQ(shown.open, row.open) << row.set << " " << row.level;
    }
    EXPECT_EQ(select.rows(1)[0].best[ITEM_HOOK], 60);
    EXPECT_EQ(select.rows(1)[0].best[ITEM_SHOVEL], BestTimes::NONE);
    EXPECT_EQ(select.rows(0)[0].best[ITEM_SHOVEL], 200);
    EXPECT_EQ(select.rows(1)[2].title, "c");
    EXPECT_EQ(select.furthest(0), 1);
    EXPECT_EQ(select.furthest(1), 2);
}

// With a random item a pick runs from its level to the end of the set, written as last = -1. With
// a named item it plays that level alone, first and last alike, and the level must be finished. So
// c, open but not finished, is accepted with RANDOM and refused with the hook.
TEST_F(LevelSelectTest, WhatAPickPlays)
{
    LevelSelect select({builtInLevelSet(), set}, folder);
    const struct
    {
        int level;   // -1: continue
        int item;
        bool plays;
        int first;
        int last;
        int playedItem;
        const char* refusal;
    } picks[] = {
        {0, RANDOM, true, 0, -1, RANDOM, ""},
        {2, RANDOM, true, 2, -1, RANDOM, ""},
        {3, RANDOM, false, 0, -1, RANDOM, "d is locked: finish the level before it"},
        {1, ITEM_ROCKETLAUNCHER, true, 1, 1, ITEM_ROCKETLAUNCHER, ""},
        {2, ITEM_HOOK, false, 0, -1, RANDOM, "finish c first to practise it with an item"},
        {-1, RANDOM, true, 2, -1, RANDOM, ""},
    };
    for (const auto& row : picks) {
        const LevelPick pick = row.level < 0 ? select.continueAt(1) : select.pickLevel(1, row.level, row.item);
        SCOPED_TRACE(std::to_string(row.level) + " " + std::to_string(row.item));
        EXPECT_EQ(pick.plays(), row.plays);
        EXPECT_EQ(pick.refusal, row.refusal);
        // A refused pick has no game to compare, so the range and item in those rows go unused.
        if (!row.plays)
            continue;
        EXPECT_EQ(pick.set, 1);
        EXPECT_EQ(pick.first, row.first);
        EXPECT_EQ(pick.last, row.last);
        EXPECT_EQ(pick.item, row.playedItem);
    }
}

MenuInput pressed(bool MenuInput::*key)
{
    MenuInput input;
    input.*key = true;
    return input;
}

// The rows run set, item, continue, levels, and the cursor starts on continue. Two ups reach the
// set, one down the item, and four more downs pass continue, a and b to stop on c.
TEST_F(LevelSelectTest, TheScreenChangesSetAndItemAndPicks)
{
    LevelSelect select({builtInLevelSet(), set}, folder);
    Controls controls;
    LevelSelectScreen screen(select, controls, font, nullptr);
    EXPECT_EQ(screen.menu().cursor(), LevelSelectScreen::ROW_CONTINUE);
    EXPECT_EQ(screen.menu().value(LevelSelectScreen::ROW_SET), "< Pounce >");
    EXPECT_EQ(screen.menu().value(LevelSelectScreen::ROW_CONTINUE), "at Level 2");
    // The stored 200 is shown as 10.0, so 20 stored units make one shown; an item without a time
    // gets a dash.
    EXPECT_EQ(screen.menu().value(LevelSelectScreen::ROW_FIRST_LEVEL), "S 10.0  R -     H -     done");
    EXPECT_EQ(screen.menu().value(LevelSelectScreen::ROW_FIRST_LEVEL + 2), "locked");

    screen.take(pressed(&MenuInput::up));
    screen.take(pressed(&MenuInput::up));
    screen.take(pressed(&MenuInput::left));   // round to the last set
    EXPECT_EQ(screen.shownSet(), 1);
    // The menu grows with the set shown: the rows before the levels, the pack's four levels and
    // one row after them.
    EXPECT_EQ(screen.menu().size(), LevelSelectScreen::ROW_FIRST_LEVEL + 4 + 1);
    EXPECT_EQ(screen.menu().label(LevelSelectScreen::ROW_FIRST_LEVEL + 3), "4. d");

    screen.take(pressed(&MenuInput::down));
    screen.take(pressed(&MenuInput::left));   // round to the hook
    EXPECT_EQ(screen.chosenItem(), ITEM_HOOK);
    EXPECT_EQ(screen.menu().value(LevelSelectScreen::ROW_ITEM), "hook (practice)");

    // Down to c, not finished: refused with a note, the screen stays.
    for (int n = 0; n < 4; n++)
        screen.take(pressed(&MenuInput::down));
    screen.take(pressed(&MenuInput::pick));
    EXPECT_FALSE(screen.done());
    EXPECT_EQ(screen.getNote(), "finish c first to practise it with an item");

    screen.take(pressed(&MenuInput::up));   // b, finished: practised with the hook
    screen.take(pressed(&MenuInput::pick));
    ASSERT_TRUE(screen.done());
    EXPECT_EQ(screen.chosen().set, 1);
    EXPECT_EQ(screen.chosen().first, 1);
    EXPECT_EQ(screen.chosen().last, 1);
    EXPECT_EQ(screen.chosen().item, ITEM_HOOK);
}

TEST_F(LevelSelectTest, BackLeavesWithoutAGameAndThePictureFollowsTheRows)
{
    LevelSelect select({builtInLevelSet(), set}, folder);
    Controls controls;
    LevelSelectScreen screen(select, controls, font, nullptr);
    BITMAP* buffer = create_bitmap(480, 320);
    EXPECT_TRUE(screen.hasNewPicture());
    screen.draw(buffer);
    EXPECT_FALSE(screen.hasNewPicture());
    // The second draw goes into the same buffer, so the first picture is kept as a copy. A pixel
    // that draw leaves alone is equal in both and cannot pass for a change.
    BITMAP* before = create_bitmap(480, 320);
    blit(buffer, before, 0, 0, 0, 0, 480, 320);
    screen.take(pressed(&MenuInput::down));
    EXPECT_TRUE(screen.hasNewPicture());
    screen.draw(buffer);
    int differ = 0;
    for (int y = 0; y < 320; y++)
        for (int x = 0; x < 480; x++)
            differ += getpixel(buffer, x, y) != getpixel(before, x, y);
    EXPECT_GT(differ, 0) << "the cursor's move does not show";
    destroy_bitmap(before);
    screen.take(pressed(&MenuInput::back));
    EXPECT_TRUE(screen.done());
    // After back the screen is done but its pick plays nothing, so done() alone does not mean that
    // a game was chosen.
    EXPECT_FALSE(screen.chosen().plays());
    destroy_bitmap(buffer);
}

}
