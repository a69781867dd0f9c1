// The level tools: the source parser and its refusals, the bytes it writes,
// the inspector on any bytes, and both programs on the game's real levels.
#include "levels/LevelSource.h"
#include "Map.h"
#include "MapReport.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace {

// Reads in binary so that a map's bytes arrive unchanged. A file that cannot be opened gives an
// empty string, so a comparison with expected text fails rather than the read.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each char turns back into the byte it was read from, also above 127: a 255 held as a negative
// char becomes 255 again.
std::vector<unsigned char> readBytes(const std::string& path)
{
    std::string text = readText(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::string repeat(char c, int n)
{
    return std::string(static_cast<std::size_t>(n), c);
}

// A small valid level: the tests below break one thing in it at a time.
const std::string GOOD =
    "# a room\n"   // line 1
    "grid\n"       // line 2
    "SSSSSS\n"     // line 3
    "S@.aES\n"     // line 4
    "SSa.SS\n"     // line 5
    "SSSSSS\n";    // line 6

// Line and column count from 1 and point into the whole source, legend and comments included. The
// message is only a part that the error's text must contain.
struct Refusal
{
    const char* name;
    std::string source;
    int line;
    int col;
    const char* message;
};

TEST(LevelSourceTest, RefusesWhatTheGameCannotUseAtTheRightPlace)
{
    // One cell over the limit: the fault is expected at column 256, the first cell that does not
    // fit.
    std::string wide = "grid\n" + repeat('.', 256) + "\n";
    std::string tall = "grid\n";
    for (int i = 0; i < 256; ++i)
        tall += "@E\n";

    const std::vector<Refusal> cases = {
        {"unknown character", "grid\nSSS\nS@E\nSQS\n", 4, 2, "unknown tile character 'Q'"},
        {"row too short", "grid\nSSSS\nS@E\nSSSS\n", 3, 4, "row 2 has 3 cells, the first row has 4"},
        {"row too long", "grid\nSSS\nS@E.\nSSS\n", 3, 4, "row 2 has 4 cells, the first row has 3"},
        {"blank line inside the grid", "grid\nSSS\n\nS@E\n", 3, 1, "row 2 has 0 cells"},
        {"too many columns", wide, 2, 256, "256 columns wide; a map has at most 255"},
        {"too many rows", tall, 257, 1, "256 rows high; a map has at most 255"},
        {"no rows", "X = solid 3\ngrid\n\n", 2, 1, "the grid has no rows"},
        {"no grid line", "X = solid 3\n", 1, 1, "no \"grid\" line"},
        {"no spawn", "# x\ngrid\nSSS\nS.E\nSSS\n", 2, 1, "no spawn cell"},
        {"two spawns", "grid\nSSSS\nS@@E\nSSSS\n", 3, 3, "a second spawn cell; the first is at 3:2"},
        {"no exit", "grid\nSSS\nS@.\nSSS\n", 1, 1, "no exit cell"},
        {"lone teleporter", "grid\nSSSSS\nS@bES\nSSSSS\n", 3, 3, "teleporter B has no partner cell"},
        {"teleporter lands outside", "grid\nS@.Ea\nSSSSa\n", 3, 5, "lands right of this cell, outside the map"},
        {"teleporter lands in a wall", "grid\nSaS@aE\nSSSSSS\n", 2, 2,
         "teleporter A lands right of this cell, in solid tile 3"},
        {"spawn inside a wall", "s = solid 3 flag spawn\ngrid\nSsES\n", 3, 2, "holds solid tile 3"},
        {"exit inside a wall", "e = solid 3 flag exit\ngrid\nS@eS\n", 3, 3, "the exit cell holds solid tile 3"},
        {"missing equals sign", "X solid 3\ngrid\n@E\n", 1, 3, "expected '=' after the cell character 'X'"},
        {"unknown field", "X = solid 3 colour 4\ngrid\n@E\n", 1, 13, "unknown field 'colour'"},
        {"field without value", "X = solid\ngrid\n@E\n", 1, 10, "field 'solid' has no value"},
        {"tile number too big", "X = fg 256\ngrid\n@E\n", 1, 8, "tile number '256'"},
        {"tile number not a number", "X = bg -1\ngrid\n@E\n", 1, 8, "tile number '-1'"},
        {"unknown flag", "X = flag 7\ngrid\n@E\n", 1, 10, "unknown map flag '7'"},
        {"defined twice", "X = solid 3\n\nX = solid 4\ngrid\n@E\n", 3, 1,
         "cell character 'X' is already defined on line 1"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Grid and error are new for each case, so nothing left by the case before can satisfy the
        // checks.
        LevelGrid grid;
        LevelError error;
        ASSERT_FALSE(parseLevelSource(c.source, grid, error));
        EXPECT_EQ(c.line, error.line);
        EXPECT_EQ(c.col, error.col);
        EXPECT_NE(std::string::npos, error.message.find(c.message)) << error.message;
    }
}

struct Listed
{
    int line;
    int col;
    int cellCol;   // -1: the fault has no cell
    int cellRow;
    const char* message;
};

struct ListCase
{
    const char* name;
    std::string source;
    std::vector<Listed> faults;   // every one, in the order listed
};

// One run lists every fault: a second spawn hides neither a missing exit nor
// a lone pad, every lone pad is named, flags go by their names, and each
// fault of a cell names the cell.
TEST(LevelSourceTest, ListsEveryFaultInOneRun)
{
    // The list is not sorted by line. Unknown characters and uneven rows come first, then second
    // spawns, then a missing spawn or exit, then the teleporters; so in the first case the missing
    // exit at 1:1 follows the second spawn at 3:3. In the case with three pads, the pad in text
    // column 6 also has stone on its right but is not listed; only the pad in column 2 is.
    const std::vector<ListCase> cases = {
        {"two spawns, no exit, two lone pads",
         "grid\n"
         "SSSSSSS\n"
         "S@@a.bS\n"
         "SSSSSSS\n",
         {{3, 3, 2, 1, "a second spawn cell; the first is at 3:2"},
          {1, 1, -1, -1, "the level has no exit cell (flag exit)"},
          {3, 4, 3, 1, "teleporter A has no partner cell"},
          {3, 6, 5, 1, "teleporter B has no partner cell"}}},
        {"three spawns, none missing",
         "grid\n"
         "@@E@\n"
         "SSSS\n",
         {{2, 2, 1, 0, "a second spawn cell; the first is at 2:1"},
          {2, 4, 3, 0, "a second spawn cell; the first is at 2:1"}}},
        {"no spawn and no exit",
         "# empty\n"
         "grid\n"
         "...\n",
         {{2, 1, -1, -1, "the level has no spawn cell (flag spawn)"},
          {2, 1, -1, -1, "the level has no exit cell (flag exit)"}}},
        {"special cells in walls, by name",
         "s = solid 3 flag spawn\n"
         "e = solid 3 flag exit\n"
         "p = solid 3 flag teleport-c\n"
         "grid\n"
         "sepc.\n",
         {{5, 1, 0, 0, "the spawn cell holds solid tile 3, so the cat can never reach it"},
          {5, 2, 1, 0, "the exit cell holds solid tile 3, so the cat can never reach it"},
          {5, 3, 2, 0, "teleporter C holds solid tile 3, so the cat can never reach it"}}},
        {"a partner three pads land beside is named once",
         "grid\n"
         "@aSa.aS\n"
         "SSSSSSS\n"
         "E......\n",
         {{2, 2, 1, 0, "teleporter A lands right of this cell, in solid tile 3"}}},
        {"faults of cells and of flags together",
         "grid\n"
         "S@?@\n"
         "SSS\n",
         {{2, 3, 2, 0, "unknown tile character '?'"},
          {3, 4, -1, 1, "row 2 has 3 cells, the first row has 4"},
          {2, 4, 3, 0, "a second spawn cell; the first is at 2:2"},
          {1, 1, -1, -1, "the level has no exit cell (flag exit)"}}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelGrid grid;
        std::vector<LevelError> errors;
        ASSERT_FALSE(compileLevelSource(c.source, grid, errors));
        // This has to stop the case on a mismatch, because the loop below indexes the expected
        // faults by the number of errors found.
        ASSERT_EQ(c.faults.size(), errors.size());
        for (std::size_t i = 0; i < errors.size(); ++i) {
            SCOPED_TRACE(errors[i].message);
            EXPECT_EQ(c.faults[i].line, errors[i].line);
            EXPECT_EQ(c.faults[i].col, errors[i].col);
            EXPECT_EQ(c.faults[i].cellCol, errors[i].cellCol);
            EXPECT_EQ(c.faults[i].cellRow, errors[i].cellRow);
            // The whole message has to match here, not just a part of it.
            EXPECT_EQ(c.faults[i].message, errors[i].message);
        }
    }
}

// A map's sides are one byte each: 255 cells is the most either way, and one
// more is refused whichever side it is on.
TEST(LevelSourceTest, SidesOf255CompileAndOneMoreIsRefused)
{
    struct Size
    {
        int cols;
        int rows;
        const char* refusal;   // nullptr: compiles
    };
    const Size sizes[] = {
        {255, 255, nullptr},
        {256, 255, "256 columns wide; a map has at most 255"},
        {255, 256, "256 rows high; a map has at most 255"},
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.cols) + " x " + std::to_string(size.rows));
        // The spawn in the first cell, the exit in the last.
        std::string source = "grid\n@" + repeat('.', size.cols - 1) + "\n";
        // The first and last rows are written outside the loop, so it adds rows - 2 of them: 253
        // for a height of 255.
        for (int row = 1; row < size.rows - 1; ++row)
            source += repeat('.', size.cols) + "\n";
        source += repeat('.', size.cols - 1) + "E\n";

        LevelGrid grid;
        std::vector<LevelError> errors;
        const bool compiled = compileLevelSource(source, grid, errors);
        if (size.refusal) {
            EXPECT_FALSE(compiled);
            // Only the size is listed. In the level 256 columns wide the exit lies in the very
            // cell past the limit, and still no missing exit is reported beside it.
            ASSERT_EQ(1u, errors.size());
            EXPECT_NE(std::string::npos, errors[0].message.find(size.refusal)) << errors[0].message;
            continue;
        }
        // The list may be empty even when compiling failed, so the message is taken from it only
        // when there is one.
        ASSERT_TRUE(compiled) << (errors.empty() ? "" : errors[0].message);
        EXPECT_EQ(size.cols, grid.cols);
        EXPECT_EQ(size.rows, grid.rows);
        EXPECT_EQ(MAPFLAG_SPAWN, grid.at(MAP_FLAG_PLANE, 0, 0));
        EXPECT_EQ(MAPFLAG_EXIT, grid.at(MAP_FLAG_PLANE, size.cols - 1, size.rows - 1));
        const std::vector<unsigned char> bytes = encodeMap(grid);
        // For 255 x 255 this is 2 + 4 * 65025 = 260102 bytes.
        ASSERT_EQ(static_cast<std::size_t>(MAP_HEADER_BYTES + MAP_PLANES * size.cols * size.rows), bytes.size());
        // 255 is the largest number a byte holds. A side of 256 would wrap to 0, which the
        // inspector reports as a map that cannot be loaded.
        EXPECT_EQ(size.cols, bytes[0]);
        EXPECT_EQ(size.rows, bytes[1]);
    }
}

TEST(LevelSourceTest, ErrorsReadLikeACompilers)
{
    LevelError error;
    error.line = 14;
    error.col = 37;
    error.message = "unknown tile character 'Q'";
    // The form is path, line, column and message, parted by colons, with the path just as the
    // caller gave it.
    EXPECT_EQ("assets/levels/l2.txt:14:37: unknown tile character 'Q'",
              formatLevelError("assets/levels/l2.txt", error));
}

TEST(LevelSourceTest, WritesTheMapLayoutPlaneByPlane)
{
    // Every cell holds different numbers in every plane, so a plane or a cell
    // written to the wrong offset shows.
    const std::string source =
        "a = bg 10 fg 30 flag teleport-a\n"
        "b = bg 11 fg 31 flag spawn\n"
        "c = bg 12 solid 22 fg 32 flag 0\n"
        "d = bg 13 fg 33 flag exit\n"
        "e = bg 14 fg 34 flag 3\n"
        "f = bg 15 fg 35 flag deadly\n"
        "grid\n"
        "abc\n"
        "def\n";
    // The source has to pass the parser's own checks before its bytes can be compared: it has one
    // spawn and one exit, and the pad a finds its partner in e, whose flag 3 is teleporter A by
    // number. The only solid cell is c, which is neither a special cell nor to the right of a pad.
    LevelGrid grid;
    LevelError error;
    ASSERT_TRUE(parseLevelSource(source, grid, error)) << error.message;

    std::vector<unsigned char> bytes = encodeMap(grid);
    const int cols = 3, rows = 2;
    ASSERT_EQ(static_cast<std::size_t>(MAP_HEADER_BYTES + MAP_PLANES * cols * rows), bytes.size());
    EXPECT_EQ(cols, bytes[0]);
    EXPECT_EQ(rows, bytes[1]);

    struct Expected
    {
        int plane;
        unsigned char cells[6];
    };
    // A field the legend leaves out reads 255 in the three tile planes, so the solid plane is 255
    // except at c.
    const std::vector<Expected> planes = {
        {LAYER_BACKGROUND, {10, 11, 12, 13, 14, 15}},
        {LAYER_SOLID, {255, 255, 22, 255, 255, 255}},
        {LAYER_FOREGROUND, {30, 31, 32, 33, 34, 35}},
        {MAP_FLAG_PLANE, {MAPFLAG_TELEPORT_A, MAPFLAG_SPAWN, 0, MAPFLAG_EXIT, MAPFLAG_TELEPORT_A, MAPFLAG_DEADLY}},
    };
    for (const Expected& p : planes)
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                // Names the plane and cell in a failure, since the check itself shows only two
                // numbers.
                SCOPED_TRACE(testing::Message() << "plane " << p.plane << " cell " << col << "," << row);
                // Planes follow the header one after another, each row by row. The solid 22 of
                // cell c, at column 2 of row 0, is at 2 + 1 * 6 + 0 * 3 + 2 = 10.
                std::size_t offset = MAP_HEADER_BYTES + p.plane * cols * rows + row * cols + col;
                EXPECT_EQ(p.cells[row * cols + col], bytes[offset]);
            }
}

TEST(LevelSourceTest, LegendDefaultsOverridesAndLineEndings)
{
    // A file may redefine a built-in character; fields left out are empty;
    // CRLF line ends, comments and trailing blank lines are the editor's.
    const std::string source =
        "# comment\r\n"
        "\r\n"
        "G = solid 10 flag none\r\n"
        "  v = fg 19\r\n"
        "grid\r\n"
        "@vGE\r\n"
        "SSSS\r\n"
        "\r\n"
        "\n";
    LevelGrid grid;
    LevelError error;
    ASSERT_TRUE(parseLevelSource(source, grid, error)) << error.message;
    EXPECT_EQ(4, grid.cols);
    // The blank lines at the end add no rows. One between two rows would be a fault, as the
    // refusals above show.
    EXPECT_EQ(2, grid.rows);
    // The file's own G wins over the built-in one.
    EXPECT_EQ(10, grid.at(LAYER_SOLID, 2, 0));
    EXPECT_EQ(19, grid.at(LAYER_FOREGROUND, 1, 0));
    EXPECT_EQ(255, grid.at(LAYER_BACKGROUND, 1, 0));
    EXPECT_EQ(255, grid.at(LAYER_SOLID, 1, 0));
    // An empty flag is 0, unlike an empty tile, which is 255.
    EXPECT_EQ(0, grid.at(MAP_FLAG_PLANE, 1, 0));
    // S is not in this legend, so its built-in meaning, solid tile 3, still holds.
    EXPECT_EQ(3, grid.at(LAYER_SOLID, 0, 1));
}

TEST(MapReportTest, CompilerOutputReadsBackThroughTheInspector)
{
    LevelGrid grid;
    LevelError error;
    ASSERT_TRUE(parseLevelSource(GOOD, grid, error)) << error.message;
    // The name is only text for the report; the map comes from the bytes. In the report cells
    // count from 0 with the column first, and a pad leads to the cell right of its partner: the
    // one at (2, 2) pairs with (3, 1) and so lands on (4, 1), which is the exit's cell here.
    MapReport report = inspectMap("room.map", encodeMap(grid));
    ASSERT_TRUE(report.loadable);

    // clang-format off
    const std::vector<std::string> lines = {
        "room.map: 6 x 4 cells, 192 x 128 pixels with 32-pixel tiles",
        "spawn: (1, 1)",
        "exits: (4, 1)",
        "teleporter A (flag 3): (2, 2) -> (4, 1); (3, 1) -> (3, 2)",
        "deadly cells: 0",
        "SSSSSS\nS@.aES\nSSa.SS\nSSSSSS\n",
    };
    // clang-format on
    for (const std::string& line : lines)
        EXPECT_NE(std::string::npos, report.text.find(line)) << line << "\n---\n" << report.text;
}

TEST(MapReportTest, PictureRepeatsABuiltInGrid)
{
    // The map stores tile numbers and flags, not characters, so the inspector has to work each
    // character back out of them. A built-in character that it does not know how to draw would
    // break the match.
    const std::string rows =
        "S....o.....S\n"
        "S@.X.%.^~.ES\n"
        "G[]TDBC%XLlw\n";
    LevelGrid grid;
    LevelError error;
    ASSERT_TRUE(parseLevelSource("grid\n" + rows, grid, error)) << error.message;
    MapReport report = inspectMap("m", encodeMap(grid));
    EXPECT_NE(std::string::npos, report.text.find(rows)) << report.text;
    // Deadly cells are listed row by row, column first: the ^ and ~ of row 1 stand at columns 7
    // and 8, and L, l and w of row 2 at 9 to 11.
    EXPECT_NE(std::string::npos, report.text.find("deadly cells: 5 (7, 1) (8, 1) (9, 2) (10, 2) (11, 2)"));
}

TEST(MapReportTest, CopesWithAnyBytes)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        bool loadable;
        const char* says;
    };
    // A 3 x 2 map needs 4 planes of 6 cells, 24 bytes. After the two size bytes this one has 10:
    // the whole background plane and the first 4 cells of the solid one.
    std::vector<unsigned char> shortMap = {3, 2, 1, 1, 1, 1, 1, 1, 99, 99, 99, 99};
    // A complete 2 x 1 map, 2 size bytes and 4 planes of 2 cells, with 5 bytes too many. All bytes
    // start as 255, then the sizes are set.
    std::vector<unsigned char> longMap(2 + 4 * 2 * 1 + 5, 255);
    longMap[0] = 2;
    longMap[1] = 1;
    // Only a missing or zero size makes a map unloadable. Too few or too many cell bytes are noted
    // in the report, and even the two size bytes alone load.
    const std::vector<Case> cases = {
        {"empty", {}, false, "the file is empty"},
        {"one byte", {7}, false, "the file holds one byte only"},
        {"no columns", {0, 4, 1, 1}, false, "its column count is 0"},
        {"no rows", {4, 0, 1, 1}, false, "its row count is 0"},
        {"short", shortMap, true, "short file: 10 of 24 cell bytes; the missing ones read as 255"},
        {"long", longMap, true, "5 bytes after the flag plane are ignored"},
        {"header only", {1, 1}, true, "spawn: none; the game starts the cat at (0, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapReport report = inspectMap("x.map", c.bytes);
        EXPECT_EQ(c.loadable, report.loadable);
        EXPECT_NE(std::string::npos, report.text.find(c.says)) << report.text;
    }

    // The short map's solid plane: 4 cells from the file, the last 2 read 255.
    MapReport shortReport = inspectMap("x.map", shortMap);
    // A solid tile the inspector has no character for, here 99, is drawn as a question mark, and a
    // missing cell, read as 255, as a dot.
    EXPECT_NE(std::string::npos, shortReport.text.find("???\n?..\n")) << shortReport.text;

    // The fixed seed gives the same byte strings on every run, so a failure can be repeated.
    std::mt19937 random(20240601);
    for (int i = 0; i < 300; ++i) {
        std::vector<unsigned char> bytes(random() % 600);
        // About one byte in 16 is drawn from 0 to 10 only, so low numbers such as flag 3,
        // teleporter A, turn up more often than in even noise.
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random() % 16 == 0 ? random() % 11 : random());
        // Keep the sizes small enough for many rounds; 0 stays possible.
        if (bytes.size() >= 2) {
            // Sides run from 0 to 39, so a map may ask for up to 4 * 39 * 39 = 6084 cell bytes
            // while at most 597 follow the sizes. Short files, long files and zero sides all can
            // occur.
            bytes[0] = static_cast<unsigned char>(random() % 40);
            bytes[1] = static_cast<unsigned char>(random() % 40);
        }
        MapReport report = inspectMap("noise.map", bytes);
        // The rule of the table above, for any content: two size bytes, neither of them 0, are
        // enough to load.
        EXPECT_EQ(bytes.size() >= 2 && bytes[0] != 0 && bytes[1] != 0, report.loadable);
    }
}

// The game's three levels, from their sources in the tree.
class RealLevelTest : public testing::TestWithParam<int>
{
protected:
    // The parameter is the level's number, which names both its source and its built map.
    std::string sourcePath() const
    {
        return std::string(POUNCE_SOURCE_DIR) + "/assets/levels/l" + std::to_string(GetParam()) + ".txt";
    }
    std::string builtMap() const { return std::string(POUNCE_RES_DIR) + "/l" + std::to_string(GetParam()) + ".map"; }
};

// Compiles the source inside the test and compares it byte for byte with the map in the resource
// folder, so a map built from another state of the source fails here.
TEST_P(RealLevelTest, CompilesToTheMapTheBuildWrote)
{
    LevelGrid grid;
    LevelError error;
    ASSERT_TRUE(parseLevelSource(readText(sourcePath()), grid, error)) << formatLevelError(sourcePath(), error);
    // Larger than the 480 x 320 view, so the camera has to scroll.
    EXPECT_GT(grid.cols, 15);
    // With 32-pixel tiles the view shows 480 / 32 = 15 columns and 320 / 32 = 10 rows.
    EXPECT_GT(grid.rows, 10);
    EXPECT_EQ(encodeMap(grid), readBytes(builtMap()));
}

TEST_P(RealLevelTest, ProgramsCompileAndInspectIt)
{
    std::string dir = makeTempDir();
    std::string map = dir + "/level.map";
    std::string out = dir + "/out.txt";
    std::string compile = std::string(POUNCE_LEVELC_EXE) + " " + sourcePath() + " " + map;
    // A status of 0 means that the shell ran and the program ended with 0.
    ASSERT_EQ(0, std::system(compile.c_str()));
    EXPECT_EQ(readBytes(builtMap()), readBytes(map));

    std::string inspect = std::string(POUNCE_MAPREPORT_EXE) + " " + map + " > " + out;
    ASSERT_EQ(0, std::system(inspect.c_str()));
    std::string text = readText(out);
    // The report starts with the map's name, so the same path has to go to the function as went to
    // the program, or the texts would differ.
    EXPECT_EQ(inspectMap(map, readBytes(map)).text, text);
    EXPECT_NE(std::string::npos, text.find("spawn: (")) << text;
    EXPECT_EQ(std::string::npos, text.find("no partner")) << text;
    removeTree(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, RealLevelTest, testing::Values(1, 2, 3));

TEST(LevelToolsTest, ProgramsRefuseWithMessageAndStatus)
{
    std::string dir = makeTempDir();
    writeText(dir + "/bad.txt", "grid\nSSS\nS@E\nSQS\n");
    writeFile(dir + "/bad.map", {9});
    // A complete 1 x 1 map, two size bytes and one cell in each of the four planes, standing in
    // the place where the compiler is told to write.
    writeFile(dir + "/old.map", {1, 1, 0, 0, 0, 0});

    // The program runs inside the folder so that its message starts with plain bad.txt and can be
    // compared whole, without the temporary path.
    std::string compile = std::string("cd ") + dir + " && " + POUNCE_LEVELC_EXE + " bad.txt old.map 2> err.txt";
    EXPECT_NE(0, std::system(compile.c_str()));
    EXPECT_EQ("bad.txt:4:2: unknown tile character 'Q'\n", readText(dir + "/err.txt"));
    // A refused source leaves no stale map behind for the game to load.
    EXPECT_FALSE(std::ifstream(dir + "/old.map").good());

    // The redirection empties err.txt first, so the compiler's message from above cannot be
    // mistaken for the inspector's.
    std::string inspect = std::string(POUNCE_MAPREPORT_EXE) + " " + dir + "/bad.map 2> " + dir + "/err.txt";
    EXPECT_NE(0, std::system(inspect.c_str()));
    EXPECT_NE(std::string::npos, readText(dir + "/err.txt").find("the game cannot load this map"));

    // For a file that does not exist only the status is checked, so the message is thrown away.
    std::string missing = std::string(POUNCE_MAPREPORT_EXE) + " " + dir + "/none.map 2> /dev/null";
    EXPECT_NE(0, std::system(missing.c_str()));
    removeTree(dir);
}

}   // namespace
