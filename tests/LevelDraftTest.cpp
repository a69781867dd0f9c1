// The level editor's model: cells placed, erased and picked, rows and
// columns at every edge, the history, the palette, and saving: what was read
// comes back byte for byte, and an edited level compiles to what was drawn.
#include "levels/CellPalette.h"
#include "levels/LevelDraft.h"
#include "levels/LevelSource.h"
#include "Map.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

// The level most tests here start from: four columns by three rows, counted from 0 at the top
// left, with the spawn '@' at column 1, row 1 and the exit 'E' at column 2, row 1. The cell k is
// defined but not drawn, so a test can place it later. The expected grids below are written out
// from this text and change with it.
const std::string ROOM =
    "# a room\n"
    "k = bg 54\n"
    "grid\n"
    "SSSS\n"
    "S@ES\n"
    "SSSS\n";

// Uses EXPECT rather than ASSERT, because an ASSERT can only return from a void function. A text
// that does not read is reported here, and the caller goes on with whatever draft that leaves.
LevelDraft opened(const std::string& source)
{
    LevelDraft draft;
    std::string error;
    EXPECT_TRUE(draft.read(source, error)) << error;
    return draft;
}

// Reads through cellAt, so a row shorter than the grid comes back filled with '.' to the full
// width. Line ends and short rows don't show here; tests that care about those compare text()
// instead.
std::vector<std::string> rowsOf(const LevelDraft& draft)
{
    std::vector<std::string> rows;
    for (int row = 0; row < draft.rows(); ++row) {
        std::string text;
        for (int col = 0; col < draft.cols(); ++col)
            text += draft.cellAt(col, row);
        rows.push_back(text);
    }
    return rows;
}

struct EditCase
{
    const char* name;
    std::function<bool(LevelDraft&)> edit;
    // The answer the last call in edit must give, which is not the same as whether the grid
    // differs from ROOM: "erase air" wants false although its first erase did remove the spawn.
    bool changes;
    std::vector<std::string> rows;   // the grid after
};

TEST(LevelDraftTest, EditsTheGridAsTheyNameIt)
{
    // Places are given as column, then row. "Place outside" uses column 4, one past the last of 0
    // to 3, and a refused edit must leave the grid as it was.
    const std::vector<EditCase> cases = {
        {"place", [](LevelDraft& d) { return d.place(1, 1, 'G'); }, true, {"SSSS", "SGES", "SSSS"}},
        {"place the same cell", [](LevelDraft& d) { return d.place(0, 0, 'S'); }, false, {"SSSS", "S@ES", "SSSS"}},
        {"place outside", [](LevelDraft& d) { return d.place(4, 0, 'G'); }, false, {"SSSS", "S@ES", "SSSS"}},
        {"erase", [](LevelDraft& d) { return d.erase(2, 1); }, true, {"SSSS", "S@.S", "SSSS"}},
        {"erase air", [](LevelDraft& d) { return d.erase(1, 1) && d.erase(1, 1); }, false, {"SSSS", "S.ES", "SSSS"}},
        {"row on top", [](LevelDraft& d) { return d.addLine(GridEdge::TOP); }, true, {"....", "SSSS", "S@ES", "SSSS"}},
        {"row below",
         [](LevelDraft& d) { return d.addLine(GridEdge::BOTTOM); },
         true,
         {"SSSS", "S@ES", "SSSS", "...."}},
        {"column left", [](LevelDraft& d) { return d.addLine(GridEdge::LEFT); }, true, {".SSSS", ".S@ES", ".SSSS"}},
        {"column right", [](LevelDraft& d) { return d.addLine(GridEdge::RIGHT); }, true, {"SSSS.", "S@ES.", "SSSS."}},
        {"top row off", [](LevelDraft& d) { return d.removeLine(GridEdge::TOP); }, true, {"S@ES", "SSSS"}},
        {"bottom row off", [](LevelDraft& d) { return d.removeLine(GridEdge::BOTTOM); }, true, {"SSSS", "S@ES"}},
        {"left column off", [](LevelDraft& d) { return d.removeLine(GridEdge::LEFT); }, true, {"SSS", "@ES", "SSS"}},
        {"right column off", [](LevelDraft& d) { return d.removeLine(GridEdge::RIGHT); }, true, {"SSS", "S@E", "SSS"}},
        {"the last row stays",
         [](LevelDraft& d) {
             // The && lets the third call run only if the first two succeeded. Three rows less two
             // leave "SSSS", and the third call must be refused; an earlier refusal would also
             // answer false, but the rows left over would give it away.
             return d.removeLine(GridEdge::TOP) && d.removeLine(GridEdge::TOP) && d.removeLine(GridEdge::TOP);
         },
         false,
         {"SSSS"}},
        {"the last column stays",
         [](LevelDraft& d) {
             // Takes three of the four columns off the right, then asks at the left: the last
             // column must stay whichever edge is named.
             for (int i = 0; i < 3; ++i)
                 d.removeLine(GridEdge::RIGHT);
             return d.removeLine(GridEdge::LEFT);
         },
         false,
         {"S", "S", "S"}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDraft draft = opened(ROOM);
        // The edit runs inside this check, so the grid can only be compared after it.
        EXPECT_EQ(c.changes, c.edit(draft));
        EXPECT_EQ(c.rows, rowsOf(draft));
    }
}

TEST(LevelDraftTest, PicksTheCellAtAPlace)
{
    // The second row is one cell shorter than the first. The grid is as wide as its longest row,
    // so column 2 of row 1 is inside it and reads as air.
    const LevelDraft draft = opened("grid\nS@E\nGk\n");
    const struct
    {
        int col, row;
        // 0 means outside the grid, as opposed to '.', which is air inside it. The last three
        // picks lie one past the right side, one below the bottom and one left of the first
        // column.
        char cell;
    } picks[] = {{0, 0, 'S'}, {1, 0, '@'}, {2, 0, 'E'}, {1, 1, 'k'}, {2, 1, '.'}, {3, 0, 0}, {0, 2, 0}, {-1, 0, 0}};
    for (const auto& p : picks)
        EXPECT_EQ(p.cell, draft.cellAt(p.col, p.row)) << p.col << "," << p.row;
}

// Each row: the edits, then how many undos and redos, and the grid then.
struct HistoryCase
{
    const char* name;
    std::function<void(LevelDraft&)> edits;
    // All undos run before the first redo.
    int undos;
    int redos;
    std::vector<std::string> rows;
};

TEST(LevelDraftTest, UndoesAndRedoesEveryChange)
{
    // Three separate steps, the last resting on the second: column 4 exists only once the right
    // column is added. One undo therefore takes away just the 'o' and leaves the wider grid.
    auto three = [](LevelDraft& d) {
        d.place(0, 0, 'G');
        d.addLine(GridEdge::RIGHT);
        d.place(4, 1, 'o');
    };
    const std::vector<HistoryCase> cases = {
        {"nothing to undo", [](LevelDraft&) {}, 1, 0, {"SSSS", "S@ES", "SSSS"}},
        {"one of three", three, 1, 0, {"GSSS.", "S@ES.", "SSSS."}},
        {"all three", three, 3, 0, {"SSSS", "S@ES", "SSSS"}},
        {"more than there are", three, 9, 0, {"SSSS", "S@ES", "SSSS"}},
        {"all back again", three, 3, 3, {"GSSS.", "S@ESo", "SSSS."}},
        {"a new change drops the redos",
         [](LevelDraft& d) {
             // The undone 'G' could be redone until 'D' is placed. The one redo that follows must
             // then do nothing: with "SDSS" as the top row, a 'G' in front would mean the old step
             // had survived.
             d.place(0, 0, 'G');
             d.undo();
             d.place(1, 0, 'D');
         },
         0,
         1,
         {"SDSS", "S@ES", "SSSS"}},
        {"a stroke is one step",
         [](LevelDraft& d) {
             // Placed before the stroke, so it is a step of its own. The single undo takes back
             // all three 'D' cells together and must stop there, leaving "GSSS".
             d.place(0, 0, 'G');
             d.beginStroke();
             d.place(1, 0, 'D');
             d.place(2, 0, 'D');
             d.place(3, 0, 'D');
             d.endStroke();
         },
         1,
         0,
         {"GSSS", "S@ES", "SSSS"}},
        {"rows removed come back",
         [](LevelDraft& d) {
             // The two rows come off opposite ends, so the undos have to put each one back at its
             // own edge, with its cells.
             d.removeLine(GridEdge::BOTTOM);
             d.removeLine(GridEdge::TOP);
         },
         2,
         0,
         {"SSSS", "S@ES", "SSSS"}},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDraft draft = opened(ROOM);
        c.edits(draft);
        // The answers of undo and redo are not looked at, so a case may ask for more than there
        // are: nine undos of three steps end at ROOM.
        for (int i = 0; i < c.undos; ++i)
            draft.undo();
        for (int i = 0; i < c.redos; ++i)
            draft.redo();
        EXPECT_EQ(c.rows, rowsOf(draft));
    }
}

TEST(LevelDraftTest, HistoryHasNoLimit)
{
    LevelDraft draft = opened(ROOM);
    // Even turns place 'G' and odd ones '@', so no turn repeats the cell already there, which
    // would not count as a change. The last turn, 4999, puts '@' back, so the grid looks like ROOM
    // even before the undos; it is the count that shows every step was kept.
    for (int i = 0; i < 5000; ++i)
        draft.place(1, 1, i % 2 ? '@' : 'G');
    int undone = 0;
    // undo answers false when nothing is left, which ends the loop.
    while (draft.undo())
        ++undone;
    EXPECT_EQ(5000, undone);
    EXPECT_EQ(ROOM, draft.text());
    EXPECT_FALSE(draft.unsaved());
}

TEST(LevelDraftTest, EveryChangeIsANewRevision)
{
    LevelDraft draft = opened(ROOM);
    unsigned seen = draft.revision();
    // Compares with the revision seen at the last step, then moves on to the new one, so each call
    // judges only the edit just before it. Revisions are compared for being different, not for
    // being larger.
    auto step = [&](bool expectNew) {
        EXPECT_EQ(expectNew, draft.revision() != seen);
        seen = draft.revision();
    };
    draft.place(0, 0, 'S');
    step(false);
    draft.place(0, 0, 'G');
    step(true);
    draft.undo();
    step(true);
    draft.redo();
    step(true);
    draft.addLine(GridEdge::TOP);
    step(true);
}

// Lines the editing leaves alone keep their bytes: comments, the legend,
// blank lines after the grid, either line end, a last line without one.
TEST(LevelDraftTest, TextComesBackAsItWasRead)
{
    const std::vector<std::pair<const char*, std::string>> sources = {
        {"plain", ROOM},
        {"windows line ends", "# x\r\ngrid\r\nS@ES\r\n"},
        {"no last line end", "grid\nS@ES\nSSSS"},
        {"blank lines after the grid", "grid\nS@ES\n\n\n"},
        {"legend with odd spacing", "  # note \n k  =   bg 54\t\ngrid  \nk@E\n"},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.first);
        LevelDraft draft = opened(s.second);
        EXPECT_EQ(s.second, draft.text());
        EXPECT_FALSE(draft.unsaved());
    }
}

// These cases compare the whole text, since the line ends they are about cannot be seen in the
// grid.
struct EndingCase
{
    const char* name;
    std::string source;
    std::function<void(LevelDraft&)> edit;
    std::string after;
};

TEST(LevelDraftTest, NewLinesEndAsTheFileDoes)
{
    // Where the last line has no end, the new row takes over that place: "S@E" gains a line end
    // and "..." goes without. Removing the last row works the other way round. A cell placed past
    // the end of a short row fills the gap with air, so "G" with 'D' at column 2 becomes "G.D".
    const std::vector<EndingCase> cases = {
        {"windows", "grid\r\nS@E\r\n", [](LevelDraft& d) { d.addLine(GridEdge::BOTTOM); }, "grid\r\nS@E\r\n...\r\n"},
        {"no last end", "grid\nS@E", [](LevelDraft& d) { d.addLine(GridEdge::BOTTOM); }, "grid\nS@E\n..."},
        {"no last end, removed", "grid\nS@E\nGGG", [](LevelDraft& d) { d.removeLine(GridEdge::BOTTOM); }, "grid\nS@E"},
        {"before the blank lines", "grid\nS@E\n\n", [](LevelDraft& d) { d.addLine(GridEdge::BOTTOM); },
         "grid\nS@E\n...\n\n"},
        {"a short row filled", "grid\nS@E\nG\n", [](LevelDraft& d) { d.place(2, 1, 'D'); }, "grid\nS@E\nG.D\n"},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDraft draft = opened(c.source);
        c.edit(draft);
        EXPECT_EQ(c.after, draft.text());
        EXPECT_TRUE(draft.unsaved());
    }
}

TEST(LevelDraftTest, RefusesATextWithNothingToEdit)
{
    // Each text is paired with words its error must contain. The last one does have a grid line,
    // but blank lines after it do not count as rows.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"", "no \"grid\" line"},
        {"# only a note\nk = bg 54\n", "no \"grid\" line"},
        {"grid\n\n\n", "the grid has no rows"},
    };
    for (const auto& r : refused) {
        LevelDraft draft;
        std::string error;
        EXPECT_FALSE(draft.read(r.first, error));
        EXPECT_NE(std::string::npos, error.find(r.second)) << error;
    }
}

TEST(LevelDraftTest, ANewLevelCompiles)
{
    LevelGrid grid;
    std::vector<LevelError> errors;
    EXPECT_TRUE(compileLevelSource(LevelDraft::newLevelText(), grid, errors));
    // The new level must also open in the editor, which is stricter in its own way than compiling;
    // opened reports a failure itself, so its result is not needed.
    opened(LevelDraft::newLevelText());
}

// The cells drawn are the cells the game gets.
TEST(LevelDraftTest, AnEditedLevelCompilesToWhatWasDrawn)
{
    LevelDraft draft = opened(ROOM);
    // The lines are added first because they move the places used below. The grid becomes 5 by 4,
    // and the row on top pushes the spawn from row 1 to row 2, the exit with it.
    draft.addLine(GridEdge::RIGHT);
    draft.addLine(GridEdge::TOP);
    draft.place(1, 2, 'X');   // the spawn gives way to cracked rock
    draft.place(4, 2, '@');   // and moves to the new column
    draft.place(0, 0, 'k');   // the file's own cell
    LevelGrid grid;
    std::vector<LevelError> errors;
    ASSERT_TRUE(compileLevelSource(draft.text(), grid, errors)) << errors[0].message;
    EXPECT_EQ(5, grid.cols);
    EXPECT_EQ(4, grid.rows);
    EXPECT_EQ(7, grid.at(LAYER_SOLID, 1, 2));
    EXPECT_EQ(MAPFLAG_SPAWN, grid.at(MAP_FLAG_PLANE, 4, 2));
    EXPECT_EQ(0, grid.at(MAP_FLAG_PLANE, 1, 2));
    // The 54 comes from ROOM's own line "k = bg 54", so the legend must survive the edits and
    // still apply.
    EXPECT_EQ(54, grid.at(LAYER_BACKGROUND, 0, 0));
    EXPECT_EQ(MAPFLAG_EXIT, grid.at(MAP_FLAG_PLANE, 2, 2));
}

// A folder that cannot be opened adds nothing and raises no error, so the caller has to check that
// enough files were found. They come in whatever order the system lists them.
std::vector<std::string> shippedLevels()
{
    std::vector<std::string> files;
    const std::string assets = std::string(POUNCE_SOURCE_DIR) + "/assets";
    auto take = [&files](const std::string& folder) {
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                // The length is tested before the ending, because size() - 4 would wrap around for
                // a shorter name and compare would throw.
                const std::string name = entry->d_name;
                // A pack's certificate is the checker's, not a level.
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0 && name != "certificate.txt")
                    files.push_back(folder + "/" + name);
            }
            closedir(dir);
        }
    };
    take(assets + "/levels");
    if (DIR* packs = opendir((assets + "/packs").c_str())) {
        // Skipping names that start with a dot keeps out "." and "..", which would otherwise have
        // the packs folder and its parent searched as if they were packs.
        while (dirent* entry = readdir(packs))
            if (entry->d_name[0] != '.')
                take(assets + "/packs/" + entry->d_name);
        closedir(packs);
    }
    return files;
}

// Every level we ship, opened and saved unchanged, is the same file; opened,
// changed and changed back, too.
TEST(LevelDraftTest, EveryShippedLevelSavesByteForByte)
{
    const std::vector<std::string> files = shippedLevels();
    // Without this a wrong path would give an empty list, and the loop would pass having checked
    // nothing.
    ASSERT_GE(files.size(), 3u);
    const std::string dir = makeTempDir();
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string original = readText(file);
        LevelDraft draft = opened(original);
        std::string error;
        ASSERT_TRUE(draft.save(dir + "/saved.txt", error)) << error;
        EXPECT_EQ(original, readText(dir + "/saved.txt"));

        const char was = draft.cellAt(0, 0);
        // Picks a letter that differs from the cell there, so this is a real change even in a
        // level that starts with 'G'.
        draft.place(0, 0, was == 'G' ? 'D' : 'G');
        draft.addLine(GridEdge::LEFT);
        draft.undo();
        // The undo has taken the added column away, so column 0 is the original one again. The old
        // cell is placed as a new change rather than undone: unsaved must go by what the level
        // holds, not by how many edits were made.
        draft.place(0, 0, was);
        EXPECT_FALSE(draft.unsaved());
        ASSERT_TRUE(draft.save(dir + "/again.txt", error)) << error;
        EXPECT_EQ(original, readText(dir + "/again.txt"));
    }
    removeTree(dir);
}

TEST(LevelDraftTest, SavingClearsUnsavedAndAFailedSaveKeepsIt)
{
    const std::string dir = makeTempDir();
    LevelDraft draft = opened(ROOM);
    draft.place(1, 1, 'G');
    EXPECT_TRUE(draft.unsaved());
    std::string error;
    EXPECT_FALSE(draft.save(dir, error));   // a folder stands there
    EXPECT_NE(std::string::npos, error.find("folder")) << error;
    EXPECT_TRUE(draft.unsaved());
    // Save does not make missing folders, and this second failure must leave the change unsaved as
    // well.
    EXPECT_FALSE(draft.save(dir + "/no/such/folder/l.txt", error));
    EXPECT_TRUE(draft.unsaved());
    ASSERT_TRUE(draft.save(dir + "/l.txt", error)) << error;
    EXPECT_FALSE(draft.unsaved());
    EXPECT_EQ(draft.text(), readText(dir + "/l.txt"));
    removeTree(dir);
}

// A save of a crashed editor left its temporary file beside the level; the
// next save takes it away once it is old, and never one another editor may
// be writing now.
TEST(LevelDraftTest, ASaveTakesAwayWhatACrashedSaveLeftLongAgo)
{
    const std::string dir = makeTempDir();
    // Both names are built as a dot, the level's file name and an ending, matching the "l.txt"
    // saved below. Only their age tells them apart.
    const std::string old = dir + "/.l.txt.Old123";
    const std::string fresh = dir + "/.l.txt.New456";
    for (const std::string& path : {old, fresh}) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(nullptr, file);
        std::fputs("torn", file);
        std::fclose(file);
    }
    // The access time is left alone and the modification time set an hour back, which makes the
    // file old without waiting. The other file keeps the time it was just written.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, old.c_str(), times, 0));
    LevelDraft draft = opened(ROOM);
    draft.place(1, 1, 'G');
    std::string error;
    ASSERT_TRUE(draft.save(dir + "/l.txt", error)) << error;
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    removeTree(dir);
}

TEST(CellPaletteTest, HoldsEveryLegendCellStartingAtGrass)
{
    const CellPalette palette(ROOM + "");
    // An ASSERT, since the next lines read entry 0.
    ASSERT_GT(palette.size(), 0);
    EXPECT_EQ('G', palette.at(0).character);
    EXPECT_EQ("grass", palette.at(0).name);
    for (const auto& cell : builtinLegend())
        EXPECT_GE(palette.indexOf(cell.first), 0) << cell.first;
    // ROOM gives k a meaning of its own, yet the palette is no longer than the built-in legend:
    // that definition must not add an entry.
    EXPECT_EQ(static_cast<int>(builtinLegend().size()), palette.size());

    const CellPalette own("Q = fg 33 flag teleport-a\nk = bg 60\ngrid\nQ@E\n");
    const int q = own.indexOf('Q');
    ASSERT_EQ(own.size() - 1, q);   // own cells come after the built-in ones
    EXPECT_EQ("own: fg 33 flag teleport-a", own.at(q).name);
    EXPECT_EQ("own: bg 60", own.at(own.indexOf('k')).name);
    EXPECT_EQ(60, own.cellOf('k').bg);
    EXPECT_EQ(255, own.cellOf('?').bg);
}

// A map is at most MAP_MAX_SIDE cells on a side: at that size no row or
// column is added on that side, at any of its edges, and the other side
// still grows.
TEST(LevelDraftTest, NoLineIsAddedPastTheLargestMapSide)
{
    // Round brackets ask for MAP_MAX_SIDE copies of 'S'; curly ones would be read as a list of
    // characters.
    const std::string wide(MAP_MAX_SIDE, 'S');
    std::string tall;
    for (int row = 0; row < MAP_MAX_SIDE; ++row)
        tall += "S\n";
    struct Case
    {
        const char* name;
        std::string rows;
        GridEdge edge;
        bool grows;
    };
    // The widest map is one row high and the tallest one column wide, so the other side has room
    // to grow. The last case is one cell short of the limit and must reach it exactly, which
    // catches a check that refuses one line too early.
    const std::vector<Case> cases = {
        {"a widest map, left", wide + "\n", GridEdge::LEFT, false},
        {"a widest map, right", wide + "\n", GridEdge::RIGHT, false},
        {"a widest map, top", wide + "\n", GridEdge::TOP, true},
        {"a tallest map, top", tall, GridEdge::TOP, false},
        {"a tallest map, bottom", tall, GridEdge::BOTTOM, false},
        {"a tallest map, right", tall, GridEdge::RIGHT, true},
        {"one short of the widest, right", wide.substr(1) + "\n", GridEdge::RIGHT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDraft draft = opened("grid\n" + c.rows);
        const int cols = draft.cols(), rows = draft.rows();
        EXPECT_EQ(c.grows, draft.addLine(c.edge));
        EXPECT_LE(draft.cols(), MAP_MAX_SIDE);
        EXPECT_LE(draft.rows(), MAP_MAX_SIDE);
        EXPECT_EQ(c.grows, draft.cols() != cols || draft.rows() != rows);
        // A refused line must leave no step in the history either, or the next undo would seem to
        // do nothing.
        EXPECT_EQ(c.grows, draft.canUndo());
    }
}

}
