// The level editor's keys, as a table: each row presses keys on a new level
// and says where the cursor is, which cell is chosen and what the grid holds.
#include "files/SafeSave.h"
#include "headless/HeadlessGame.h"
#include "levels/EditorScreen.h"
#include "GameDir.h"
#include "TestAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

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
    // An editor on a file, opened as the shell opens it, with the player's
    // levels folder for "save as".
    std::unique_ptr<EditorScreen> editorOn(const std::string& path, const std::string& saveFolder = "")
    {
        LevelDraft draft;
        std::string error;
        EXPECT_TRUE(draft.open(path, error)) << error;
        std::unique_ptr<EditorScreen> screen(
            new EditorScreen(path, draft, game->images(), game->world().getFont(), game->screen(), &game->controls()));
        screen->setSaveFolder(saveFolder);
        return screen;
    }
    void type(EditorScreen& screen, const std::string& text)
    {
        for (char c : text)
            screen.press(KEY_A, 0, c);
    }
    std::unique_ptr<HeadlessGame> game;
};

// A folder the game may not write in, as the safe save meets it (the tests
// may run with the rights to write anywhere): every save into it fails
// before its temporary file is made.
const char* const READ_ONLY = "/read-only/";

class ReadOnlyFolder
{
public:
    ReadOnlyFolder()
    {
        setSaveStepHook([](SaveStep, const std::string& path) { return path.find(READ_ONLY) == std::string::npos; });
    }
    ~ReadOnlyFolder() { setSaveStepHook(nullptr); }
};

std::string withoutSpaces(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

bool exists(const std::string& path)
{
    struct stat seen;
    return lstat(path.c_str(), &seen) == 0;
}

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

// A level in a folder the game cannot write: Ctrl+S says why and asks for
// a name at once, offering the player's levels folder; Enter saves there,
// and Ctrl+S saves there from then on.
TEST_F(EditorScreenTest, AFailedSaveAsksForAnotherName)
{
    const std::string dir = makeTempDir();
    mkdir((dir + "/read-only").c_str(), 0755);
    mkdir((dir + "/mine").c_str(), 0755);
    const std::string level = dir + "/read-only/level.txt";
    writeText(level, LevelDraft::newLevelText());
    ReadOnlyFolder readOnly;
    auto screen = editorOn(level, dir + "/mine");
    screen->press(KEY_SPACE, 0);
    screen->press(KEY_S, CTRL);
    EXPECT_NE(std::string::npos, screen->messageLine().find("Not saved: ")) << screen->messageLine();
    ASSERT_TRUE(screen->isAskingName());
    EXPECT_EQ(dir + "/mine/level.txt", screen->typedName());
    EXPECT_EQ(LevelDraft::newLevelText(), readText(level));

    // Typing edits the name; the editor's own keys wait meanwhile.
    for (int i = 0; i < 4; ++i)
        screen->press(KEY_BACKSPACE, 0);
    type(*screen, "2.txt");
    screen->press(KEY_RIGHT, 0);
    EXPECT_EQ(dir + "/mine/level2.txt", screen->typedName());
    EXPECT_EQ(1, screen->cursorCol());
    screen->press(KEY_ENTER, 0);
    EXPECT_FALSE(screen->isAskingName());
    EXPECT_EQ(screen->level().text(), readText(dir + "/mine/level2.txt"));
    EXPECT_FALSE(screen->level().unsaved());
    EXPECT_EQ(dir + "/mine/level2.txt", screen->filePath());

    screen->press(KEY_DEL, 0);
    screen->press(KEY_S, CTRL);
    EXPECT_EQ(screen->level().text(), readText(dir + "/mine/level2.txt"));
    EXPECT_EQ(LevelDraft::newLevelText(), readText(level));
    removeTree(dir);
}

// Save as: Ctrl+Shift+S asks; Esc goes back unsaved; a file that is there
// already is saved over only at a second Enter.
TEST_F(EditorScreenTest, SaveAsAsksBeforeSavingOverAnotherFile)
{
    const std::string dir = makeTempDir();
    writeText(dir + "/other.txt", "other\n");
    auto screen = editorOn(dir + "/level.txt", dir);
    screen->press(KEY_S, CTRL | SHIFT);
    ASSERT_TRUE(screen->isAskingName());
    EXPECT_EQ(dir + "/level.txt", screen->typedName());
    screen->press(KEY_ESC, 0);
    EXPECT_FALSE(screen->isAskingName());
    EXPECT_FALSE(screen->done());
    EXPECT_FALSE(exists(dir + "/level.txt"));

    screen->press(KEY_S, CTRL | SHIFT);
    for (int i = 0; i < 9; ++i)
        screen->press(KEY_BACKSPACE, 0);
    type(*screen, "other.txt");
    screen->press(KEY_ENTER, 0);
    EXPECT_TRUE(screen->isAskingName());
    EXPECT_EQ("other\n", readText(dir + "/other.txt"));
    EXPECT_NE(std::string::npos, screen->messageLine().find("Enter again")) << screen->messageLine();
    screen->press(KEY_ENTER, 0);
    EXPECT_FALSE(screen->isAskingName());
    EXPECT_EQ(LevelDraft::newLevelText(), readText(dir + "/other.txt"));
    removeTree(dir);
}

// Closing with changes unsaved keeps them beside the file, or, when its
// folder takes nothing, in the player's levels folder: never lost while
// there is a place for them.
TEST_F(EditorScreenTest, UnsavedChangesAreKeptWhereTheyCanBe)
{
    const std::string dir = makeTempDir();
    mkdir((dir + "/read-only").c_str(), 0755);
    mkdir((dir + "/mine").c_str(), 0755);
    writeText(dir + "/read-only/level.txt", LevelDraft::newLevelText());
    writeText(dir + "/level.txt", LevelDraft::newLevelText());
    ReadOnlyFolder readOnly;
    struct Case
    {
        const char* name;
        std::string file, saveFolder, kept;
    };
    const std::vector<Case> cases = {
        {"beside the file", dir + "/level.txt", dir + "/mine", dir + "/level.txt.unsaved"},
        {"a read-only folder", dir + "/read-only/level.txt", dir + "/mine", dir + "/mine/level.txt.unsaved"},
        {"nowhere", dir + "/read-only/level.txt", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = editorOn(c.file, c.saveFolder);
        screen->press(KEY_SPACE, 0);
        screen->close();
        if (c.kept.empty()) {
            EXPECT_NE(std::string::npos, screen->keptUnsaved().find("are lost")) << screen->keptUnsaved();
            continue;
        }
        EXPECT_EQ(screen->level().text(), readText(c.kept));
        EXPECT_NE(std::string::npos, screen->keptUnsaved().find(c.kept)) << screen->keptUnsaved();
        unlink(c.kept.c_str());
    }
    removeTree(dir);
}

// A message longer than the window wraps into lines that each fit, with
// every word kept; a word longer than a line is broken.
TEST_F(EditorScreenTest, LongMessagesWrapWithinTheWindow)
{
    FONT* font = game->world().getFont();
    const int width = EditorScreen::PICTURE_W - 8;
    const std::string longWord(200, 'x');
    const std::vector<std::string> messages = {
        "",
        "Saved.",
        "Not saved: /home/player/levels/read-only/a-level-with-a-long-name.txt: cannot make a temporary file "
        "beside it (Read-only file system) Type another name.",
        "Not saved: /" + longWord + "/level.txt: no such folder",
    };
    for (const std::string& text : messages) {
        SCOPED_TRACE(text);
        const std::vector<std::string> lines = EditorScreen::wrapText(text, font, width);
        ASSERT_FALSE(lines.empty());
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(text_length(font, line.c_str()), width) << line;
            joined += line;
        }
        EXPECT_EQ(withoutSpaces(text), withoutSpaces(joined));
        EXPECT_EQ(text_length(font, text.c_str()) > width, lines.size() > 1);
    }
}

// Changes kept on close are offered back when the level is opened again,
// with the time they were kept: Enter recovers them (unsaved until saved,
// and the kept file goes once they are), Del discards them. One that was not
// offered is never written over by a later close.
TEST_F(EditorScreenTest, KeptChangesAreOfferedBack)
{
    const std::string dir = makeTempDir();
    const std::string level = dir + "/level.txt";
    const std::string kept = level + ".unsaved";
    writeText(level, LevelDraft::newLevelText());
    auto first = editorOn(level);
    EXPECT_EQ("", first->offeredKept());
    first->press(KEY_SPACE, 0);
    const std::string changed = first->level().text();
    // A second editor opened meanwhile has had nothing offered.
    auto second = editorOn(level);
    first->close();
    ASSERT_EQ(changed, readText(kept));
    second->press(KEY_DEL, 0);
    second->close();
    EXPECT_EQ(changed, readText(kept));
    EXPECT_EQ(second->level().text(), readText(level + ".unsaved-2"));

    // Opened again: the first is offered, with when it was kept.
    auto again = editorOn(level);
    EXPECT_EQ(kept, again->offeredKept());
    EXPECT_NE(std::string::npos, again->messageLine().find("Changes kept 2")) << again->messageLine();
    again->press(KEY_RIGHT, 0);
    EXPECT_EQ(1, again->cursorCol());
    again->press(KEY_ENTER, 0);
    EXPECT_EQ(changed, again->level().text());
    EXPECT_TRUE(again->level().unsaved());
    // Then the second; Del discards it.
    EXPECT_EQ(level + ".unsaved-2", again->offeredKept());
    again->press(KEY_DEL, 0);
    EXPECT_EQ("", again->offeredKept());
    EXPECT_FALSE(exists(level + ".unsaved-2"));
    EXPECT_TRUE(exists(kept));
    again->press(KEY_S, CTRL);
    EXPECT_EQ(changed, readText(level));
    EXPECT_FALSE(exists(kept));

    // Esc leaves a kept file for later: not written over at close.
    auto later = editorOn(level);
    later->press(KEY_SPACE, 0);
    later->close();
    auto leaving = editorOn(level);
    ASSERT_EQ(kept, leaving->offeredKept());
    leaving->press(KEY_ESC, 0);
    EXPECT_FALSE(leaving->done());
    leaving->press(KEY_DEL, 0);
    leaving->close();
    EXPECT_EQ(later->level().text(), readText(kept));
    EXPECT_EQ(leaving->level().text(), readText(level + ".unsaved-2"));
    removeTree(dir);
}

// Two editors on one file: the second to save finds the file changed on
// disk since it was read, saves nothing and asks. O saves over it, L loads
// it with the second editor's changes kept beside it, A saves as another
// name.
TEST_F(EditorScreenTest, AFileChangedOnDiskIsNotSavedOverUnasked)
{
    const std::string dir = makeTempDir();
    const std::string level = dir + "/level.txt";
    struct Case
    {
        const char* name;
        int answer;
        bool overwritten;
    };
    const std::vector<Case> cases = {{"O saves over it", KEY_O, true},
                                     {"L loads it", KEY_L, false},
                                     {"A saves as", KEY_A, false},
                                     {"Esc goes back", KEY_ESC, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(level, LevelDraft::newLevelText());
        auto first = editorOn(level);
        auto second = editorOn(level);
        first->press(KEY_SPACE, 0);
        first->press(KEY_S, CTRL);
        const std::string firstSaved = readText(level);
        ASSERT_NE(LevelDraft::newLevelText(), firstSaved);
        second->press(KEY_DEL, 0);
        second->press(KEY_S, CTRL);
        ASSERT_TRUE(second->isAskingAboutChange());
        EXPECT_EQ(firstSaved, readText(level));
        const std::string secondText = second->level().text();
        second->press(c.answer, 0);
        EXPECT_FALSE(second->isAskingAboutChange());
        EXPECT_EQ(c.overwritten ? secondText : firstSaved, readText(level));
        if (c.answer == KEY_L) {
            EXPECT_EQ(firstSaved, second->level().text());
            EXPECT_FALSE(second->level().unsaved());
            EXPECT_EQ(secondText, readText(level + ".unsaved"));
        }
        EXPECT_EQ(c.answer == KEY_A, second->isAskingName());
        // Once read or saved again, a save goes through unasked.
        if (c.answer == KEY_O || c.answer == KEY_L) {
            second->press(KEY_SPACE, 0);
            second->press(KEY_S, CTRL);
            EXPECT_FALSE(second->isAskingAboutChange());
            EXPECT_EQ(second->level().text(), readText(level));
        }
        unlink((level + ".unsaved").c_str());
    }
    removeTree(dir);
}

// A fault's mark is drawn on its own cell: the middle of the cell the
// compiler names is the fault's red, and the cell with row and column
// swapped is not.
TEST_F(EditorScreenTest, AFaultIsMarkedOnItsCell)
{
    auto screen = editor(
        "grid\n"
        "SSSSSSSSSS\n"
        "S........S\n"
        "S......@.S\n"
        "S........S\n"
        "S@......ES\n"
        "SSSSSSSSSS\n");
    ASSERT_EQ(1u, screen->faults().size());
    const LevelError& fault = screen->faults()[0];
    ASSERT_GE(fault.cellCol, 0);
    ASSERT_NE(fault.cellCol, fault.cellRow);
    ASSERT_LT(fault.cellCol, screen->level().rows());
    BITMAP* picture = game->screen();
    screen->draw(picture);
    const int cell = EditorScreen::CELL;
    // The level is smaller than the view: centred.
    const int left = (EditorScreen::PICTURE_W - screen->level().cols() * cell) / 2;
    const int top = (EditorScreen::VIEW_H - screen->level().rows() * cell) / 2;
    auto middle = [&](int col, int row) {
        return getpixel(picture, left + col * cell + cell / 2, top + row * cell + cell / 2);
    };
    const int red = makecol(230, 20, 20);
    EXPECT_EQ(red, middle(fault.cellCol, fault.cellRow));
    EXPECT_NE(red, middle(fault.cellRow, fault.cellCol));
}

// Closing the window with nothing unsaved keeps nothing: no file beside
// the level, no word; with a change left, the change is kept.
TEST_F(EditorScreenTest, ClosingWithNothingUnsavedKeepsNothing)
{
    const std::string dir = makeTempDir();
    const std::string level = dir + "/level.txt";
    struct Case
    {
        const char* name;
        std::vector<Press> keys;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"untouched", {}, false},
        {"moved about", {{KEY_RIGHT, 0}, {KEY_TAB, 0}, {KEY_F1, 0}}, false},
        {"changed and undone", {{KEY_SPACE, 0}, {KEY_Z, CTRL}}, false},
        {"changed and saved", {{KEY_SPACE, 0}, {KEY_S, CTRL}}, false},
        {"changed", {{KEY_SPACE, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(level, LevelDraft::newLevelText());
        auto screen = editorOn(level, dir);
        for (const Press& p : c.keys)
            screen->press(p.scancode, p.shifts);
        screen->close();
        EXPECT_TRUE(screen->done());
        EXPECT_EQ(c.kept, exists(level + ".unsaved"));
        EXPECT_EQ(c.kept, !screen->keptUnsaved().empty()) << screen->keptUnsaved();
        unlink((level + ".unsaved").c_str());
    }
    removeTree(dir);
}

}
