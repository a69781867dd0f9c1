// The level editor's keys, as a table: each row presses keys on a new level
// and says where the cursor is, which cell is chosen and what the grid holds.
#include "headless/HeadlessGame.h"
#include "levels/EditorScreen.h"
#include "GameDir.h"
#include "TestAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

namespace {

struct Press
{
    int scancode;
    int shifts;
};

const int CTRL = KB_CTRL_FLAG;
const int SHIFT = KB_SHIFT_FLAG;

struct KeyCase
{
    const char* name;
    std::vector<Press> keys;
    int col, row;   // the cursor after
    char chosen;
    std::vector<std::string> rowsChanged;   // {row index as text, its cells}; empty: the new level as it was
    int cols, rows;
};

std::string rowText(const LevelDraft& d, int row)
{
    std::string text;
    for (int col = 0; col < d.cols(); ++col)
        text += d.cellAt(col, row);
    return text;
}

class EditorScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        startAllegro();
        game.reset(new HeadlessGame(gameDir()));
    }
    std::unique_ptr<EditorScreen> editor(const std::string& source = LevelDraft::newLevelText())
    {
        LevelDraft draft;
        std::string error;
        EXPECT_TRUE(draft.read(source, error));
        return std::unique_ptr<EditorScreen>(new EditorScreen(
            "unused.txt", draft, game->images(), game->world().getFont(), game->screen(), &game->controls()));
    }
    std::unique_ptr<HeadlessGame> game;
};

// The new level: the spawn at 1,4, the exit at 13,4, 15 by 6 cells.
TEST_F(EditorScreenTest, KeysEditAsTheHelpSays)
{
    const std::vector<KeyCase> cases = {
        {"the cursor starts on the spawn", {}, 1, 4, 'G', {}, 15, 6},
        {"arrows move it", {{KEY_RIGHT, 0}, {KEY_RIGHT, 0}, {KEY_UP, 0}}, 3, 3, 'G', {}, 15, 6},
        {"not past the edges",
         {{KEY_DOWN, 0}, {KEY_DOWN, 0}, {KEY_DOWN, 0}, {KEY_LEFT, 0}, {KEY_LEFT, 0}},
         0,
         5,
         'G',
         {},
         15,
         6},
        {"space places grass", {{KEY_UP, 0}, {KEY_SPACE, 0}}, 1, 3, 'G', {"3", "SG............S"}, 15, 6},
        {"tab steps the palette",
         {{KEY_TAB, 0}, {KEY_TAB, 0}, {KEY_SPACE, 0}},
         1,
         4,
         'S',
         {"4", "SS...........ES"},
         15,
         6},
        {"shift+tab goes back round to air", {{KEY_TAB, SHIFT}}, 1, 4, '.', {}, 15, 6},
        {"page keys step too", {{KEY_PGDN, 0}, {KEY_PGDN, 0}, {KEY_PGUP, 0}}, 1, 4, 'D', {}, 15, 6},
        {"delete erases", {{KEY_DEL, 0}}, 1, 4, 'G', {"4", "S............ES"}, 15, 6},
        {"P picks the cell under the cursor", {{KEY_DOWN, 0}, {KEY_P, 0}}, 1, 5, 'G', {}, 15, 6},
        {"ctrl+up adds a row on top, the cursor stays on its cell",
         {{KEY_UP, CTRL}},
         1,
         5,
         'G',
         {"0", "..............."},
         15,
         7},
        {"ctrl+right adds a column", {{KEY_RIGHT, CTRL}}, 1, 4, 'G', {"4", "S@...........ES."}, 16, 6},
        {"ctrl+shift+left takes the left column off",
         {{KEY_LEFT, CTRL | SHIFT}},
         0,
         4,
         'G',
         {"4", "@...........ES"},
         14,
         6},
        {"ctrl+z undoes", {{KEY_SPACE, 0}, {KEY_Z, CTRL}}, 1, 4, 'G', {}, 15, 6},
        {"ctrl+y redoes", {{KEY_SPACE, 0}, {KEY_Z, CTRL}, {KEY_Y, CTRL}}, 1, 4, 'G', {"4", "SG...........ES"}, 15, 6},
        {"ctrl+shift+z redoes",
         {{KEY_SPACE, 0}, {KEY_Z, CTRL}, {KEY_Z, CTRL | SHIFT}},
         1,
         4,
         'G',
         {"4", "SG...........ES"},
         15,
         6},
        {"F1 shows the help, and keys wait", {{KEY_F1, 0}, {KEY_SPACE, 0}, {KEY_RIGHT, 0}}, 1, 4, 'G', {}, 15, 6},
        {"L shows the legend, whose arrows walk the palette",
         {{KEY_L, 0}, {KEY_DOWN, 0}, {KEY_RIGHT, 0}, {KEY_SPACE, 0}, {KEY_L, 0}, {KEY_L, 0}, {KEY_RIGHT, 0}},
         2,
         4,
         'c',
         {},
         15,
         6},
        {"F1 again lets them act", {{KEY_F1, 0}, {KEY_F1, 0}, {KEY_RIGHT, 0}}, 2, 4, 'G', {}, 15, 6},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = editor();
        for (const Press& p : c.keys)
            screen->press(p.scancode, p.shifts);
        EXPECT_EQ(c.col, screen->cursorCol());
        EXPECT_EQ(c.row, screen->cursorRow());
        EXPECT_EQ(c.chosen, screen->chosenCell());
        EXPECT_EQ(c.cols, screen->level().cols());
        EXPECT_EQ(c.rows, screen->level().rows());
        if (!c.rowsChanged.empty()) {
            EXPECT_EQ(c.rowsChanged[1], rowText(screen->level(), std::stoi(c.rowsChanged[0])));
        }
    }
}

TEST_F(EditorScreenTest, ItemsAndTestPlay)
{
    auto screen = editor();
    const std::pair<int, int> items[] = {{KEY_1, ITEM_SHOVEL}, {KEY_2, ITEM_ROCKETLAUNCHER}, {KEY_3, ITEM_HOOK}};
    for (const auto& i : items) {
        screen->press(i.first, 0);
        EXPECT_EQ(i.second, screen->chosenItem());
    }
    // Alt+Enter is the window's: no play.
    screen->press(KEY_ENTER, KB_ALT_FLAG);
    EXPECT_FALSE(screen->isPlaying());
    screen->press(KEY_ENTER, 0);
    ASSERT_TRUE(screen->isPlaying());
    // Walking right (the controls as a replay gives them) reaches the exit
    // and brings the editor back, deaths or not.
    game->controls().playBack(true, 1u << BUTTON_RIGHT);
    for (int t = 0; t < 200 && screen->isPlaying(); ++t) {
        screen->input();
        screen->tick();
    }
    game->controls().playBack(false);
    EXPECT_FALSE(screen->isPlaying());
    EXPECT_NE(std::string::npos, screen->messageLine().find("Reached the exit")) << screen->messageLine();
    EXPECT_EQ(1, screen->cursorCol());
    EXPECT_EQ(4, screen->cursorRow());
}

TEST_F(EditorScreenTest, FaultsAreMarkedAndStopThePlay)
{
    auto screen = editor();
    screen->press(KEY_DEL, 0);   // the spawn goes
    ASSERT_EQ(1u, screen->faults().size());
    EXPECT_NE(std::string::npos, screen->messageLine().find("no spawn")) << screen->messageLine();
    screen->press(KEY_ENTER, 0);
    EXPECT_FALSE(screen->isPlaying());
    EXPECT_NE(std::string::npos, screen->messageLine().find("Mend the level's faults")) << screen->messageLine();

    // A second spawn: the fault names its cell, and the cursor on it shows it.
    screen->press(KEY_Z, CTRL);
    screen->press(KEY_RIGHT, 0);
    for (int i = 0; i < 10; ++i)
        screen->press(KEY_TAB, 0);
    ASSERT_EQ('@', screen->chosenCell());
    screen->press(KEY_SPACE, 0);
    ASSERT_EQ(1u, screen->faults().size());
    EXPECT_EQ(2, screen->faults()[0].cellCol);
    EXPECT_EQ(4, screen->faults()[0].cellRow);
}

TEST_F(EditorScreenTest, LeavingWithUnsavedChangesAsksOnce)
{
    auto unchanged = editor();
    unchanged->press(KEY_ESC, 0);
    EXPECT_TRUE(unchanged->done());

    auto changed = editor();
    changed->press(KEY_SPACE, 0);
    changed->press(KEY_ESC, 0);
    EXPECT_FALSE(changed->done());
    EXPECT_NE(std::string::npos, changed->messageLine().find("Unsaved changes")) << changed->messageLine();
    changed->press(KEY_ESC, 0);
    EXPECT_TRUE(changed->done());

    // Another key in between: the next Esc asks again.
    auto asked = editor();
    asked->press(KEY_SPACE, 0);
    asked->press(KEY_ESC, 0);
    asked->press(KEY_RIGHT, 0);
    asked->press(KEY_ESC, 0);
    EXPECT_FALSE(asked->done());
}

}
