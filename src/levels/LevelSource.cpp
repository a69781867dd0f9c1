/*
 * Turns the text of a level into the planes of a map, and the faults met on the way into errors
 * with line and column. The text is cut into numbered lines; definitions before the grid line are
 * laid over a copy of the built-in legend, through which the grid's characters become background,
 * solid, foreground and flag values. The flags are checked last, since they need the filled
 * planes. A grid is handed out only when the error list is empty. The file functions add a bounded
 * read and printable messages, and encodeMap makes the bytes of a compiled map.
 */
#include "levels/LevelSource.h"

#include "files/BoundedRead.h"

#include "Map.h"
#include "Tileset.h"

#include <algorithm>
#include <cctype>

namespace {

LevelCell cell(unsigned char bg, unsigned char solid, unsigned char fg, unsigned char flag)
{
    return LevelCell{bg, solid, fg, flag};
}

struct FlagName
{
    const char* name;
    unsigned char value;
};

// Serves both ways: a definition's flag word is looked up here by name, and a number is accepted
// only if it stands here as a value. A new flag needs its entry here, and the list in
// parseDefinition's message kept in step.
const FlagName FLAG_NAMES[] = {
    {"none", 0},
    {"spawn", MAPFLAG_SPAWN},
    {"exit", MAPFLAG_EXIT},
    {"teleport-a", MAPFLAG_TELEPORT_A},
    {"teleport-b", MAPFLAG_TELEPORT_B},
    {"teleport-c", MAPFLAG_TELEPORT_C},
    {"deadly", MAPFLAG_DEADLY},
};

bool knownFlag(int value)
{
    for (const FlagName& f : FLAG_NAMES)
        if (f.value == value)
            return true;
    return false;
}

bool isTeleporter(unsigned char flag)
{
    return flag == MAPFLAG_TELEPORT_A || flag == MAPFLAG_TELEPORT_B || flag == MAPFLAG_TELEPORT_C;
}

// Counts on the three teleport flags having consecutive values, and on the caller having asked
// isTeleporter first.
char teleporterLetter(unsigned char flag)
{
    return static_cast<char>('A' + (flag - MAPFLAG_TELEPORT_A));
}

std::string describeChar(char c)
{
    // isprint is undefined for a negative char, so the byte is made unsigned first. A tab, which
    // does not print, comes out as "byte 9".
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isprint(u))
        return std::string("'") + c + "'";
    return "byte " + std::to_string(static_cast<int>(u));
}

LevelError makeError(int line, int col, const std::string& message)
{
    LevelError e;
    e.line = line;
    e.col = col;
    e.message = message;
    return e;
}

// One source line without its end-of-line bytes, with its 1-based number.
struct SourceLine
{
    int number;
    std::string text;
};

std::vector<SourceLine> splitLines(const std::string& text)
{
    std::vector<SourceLine> lines;
    std::size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(SourceLine{number, line});
        ++number;
        start = end + 1;
    }
    return lines;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A word of a definition line and the column it starts at.
struct Word
{
    int col;
    std::string text;
};

// Columns count from 1 in the whole line, not from the starting index: "X = bg 3" read from index
// 1 gives "=" at 3, "bg" at 5 and "3" at 8.
std::vector<Word> splitWords(const std::string& line, std::size_t from)
{
    std::vector<Word> words;
    std::size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        words.push_back(Word{static_cast<int>(start) + 1, line.substr(start, i - start)});
    }
    return words;
}

// A whole decimal number; -1 when the word is not one or is too long to matter.
int parseNumber(const std::string& word)
{
    // Four digits at most keep the value within 9999, so the sum below cannot overflow; the range
    // is the caller's to check. "0255" is still read as 255, while "00255" is refused.
    if (word.empty() || word.size() > 4)
        return -1;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Reads one definition and stops at its first fault. The legend and definedAt are written only at
// the end, so a faulty line leaves both untouched, and a later good line for the same character is
// not taken for a duplicate.
bool parseDefinition(const SourceLine& line, std::size_t keyAt, std::map<char, LevelCell>& legend,
                     std::map<char, int>& definedAt, LevelError& error)
{
    const std::string& text = line.text;
    char key = text[keyAt];
    std::vector<Word> words = splitWords(text, keyAt + 1);
    // The "=" must be a word of its own, though it may touch the key: "G= bg 1" is read, "G =bg 1"
    // is not. When nothing follows the key, the error points one past the end of the line.
    if (words.empty() || words[0].text != "=") {
        int col = words.empty() ? static_cast<int>(text.size()) + 1 : words[0].col;
        error = makeError(line.number, col,
                          "expected '=' after the cell character " + describeChar(key) +
                              " (a definition reads: X = bg 255 solid 1 fg 255 flag 0)");
        return false;
    }
    // Holds only what this source has defined, so a source may give a built-in character a new
    // meaning once; a second definition is the fault.
    auto earlier = definedAt.find(key);
    if (earlier != definedAt.end()) {
        const std::string msg =
            "cell character " + describeChar(key) + " is already defined on line " + std::to_string(earlier->second);
        error = makeError(line.number, static_cast<int>(keyAt) + 1, msg);
        return false;
    }

    // Fields the line leaves out keep these values: "X =" alone makes an empty cell, and "X =
    // solid 3" sets no picture and no flag. A field named twice keeps its last value.
    LevelCell result = cell(EMPTY_TILE, EMPTY_TILE, EMPTY_TILE, 0);
    // Words go in pairs of field and value after the "=", hence the start at 1 and the step of 2.
    for (std::size_t i = 1; i < words.size(); i += 2) {
        const Word& field = words[i];
        if (field.text != "bg" && field.text != "solid" && field.text != "fg" && field.text != "flag") {
            error = makeError(line.number, field.col,
                              "unknown field '" + field.text + "' (expected bg, solid, fg or flag)");
            return false;
        }
        if (i + 1 >= words.size()) {
            error =
                makeError(line.number, static_cast<int>(text.size()) + 1, "field '" + field.text + "' has no value");
            return false;
        }
        const Word& value = words[i + 1];
        int number = parseNumber(value.text);
        if (field.text == "flag") {
            for (const FlagName& f : FLAG_NAMES)
                if (value.text == f.name)
                    number = f.value;
            // A word that is neither a name in the table nor a number is still -1 here, which no
            // entry holds, so this one test refuses both bad words and unlisted numbers.
            if (!knownFlag(number)) {
                error = makeError(line.number, value.col,
                                  "unknown map flag '" + value.text +
                                      "' (expected 0, 1, 2, 3, 4, 5, 10 or none, spawn, exit, "
                                      "teleport-a, teleport-b, teleport-c, deadly)");
                return false;
            }
            result.flag = static_cast<unsigned char>(number);
            continue;
        }
        if (number < 0 || number > 255) {
            error = makeError(line.number, value.col,
                              "tile number '" + value.text + "' is not a whole number from 0 to 255");
            return false;
        }
        unsigned char tile = static_cast<unsigned char>(number);
        if (field.text == "bg")
            result.bg = tile;
        else if (field.text == "solid")
            result.solid = tile;
        else
            result.fg = tile;
    }
    legend[key] = result;
    definedAt[key] = line.number;
    return true;
}

// A cell carrying a map flag, with the place of its character in the source.
struct FlaggedCell
{
    int col;
    int row;
    int line;
    int textCol;
};

// Gives the fault two places: line and column in the text, and the cell in the grid, which
// makeError alone does not set.
LevelError cellError(const FlaggedCell& c, const std::string& message)
{
    LevelError e = makeError(c.line, c.textCol, message);
    e.cellCol = c.col;
    e.cellRow = c.row;
    return e;
}

// What a flag is called in a message: its name, never its number.
std::string flaggedName(unsigned char flag)
{
    if (flag == MAPFLAG_SPAWN)
        return "the spawn cell";
    if (flag == MAPFLAG_EXIT)
        return "the exit cell";
    if (isTeleporter(flag))
        return std::string("teleporter ") + teleporterLetter(flag);
    return "a cell with a flag";
}

// Every fault of the flags at once: each spawn after the first, a missing
// spawn or exit, each special cell inside a wall, each pad without a
// partner and each landing cell outside the map or solid.
void checkFlags(const LevelGrid& grid, const std::vector<int>& rowLines, int gridLine, std::vector<LevelError>& errors)
{
    std::vector<FlaggedCell> spawns, exits, pads;
    for (int row = 0; row < grid.rows; ++row) {
        for (int col = 0; col < grid.cols; ++col) {
            unsigned char flag = grid.at(MAP_FLAG_PLANE, col, row);
            // Grid rows start at the first character of their line, so the text column is the
            // cell's column plus one. The line number has to come from rowLines, as the rows
            // follow a legend of any length.
            FlaggedCell here{col, row, rowLines[row], col + 1};
            if (flag == MAPFLAG_SPAWN) {
                if (!spawns.empty()) {
                    errors.push_back(cellError(here, "a second spawn cell; the first is at " +
                                                         std::to_string(spawns[0].line) + ":" +
                                                         std::to_string(spawns[0].textCol)));
                }
                // Later spawns are kept too, so that they are also checked for walls below; the
                // first stays at index 0 for the message above.
                spawns.push_back(here);
            } else if (flag == MAPFLAG_EXIT)
                exits.push_back(here);
            else if (isTeleporter(flag))
                pads.push_back(here);
        }
    }
    // A missing cell has no place of its own, so the error points at the grid line.
    if (spawns.empty())
        errors.push_back(makeError(gridLine, 1, "the level has no spawn cell (flag spawn)"));
    if (exits.empty())
        errors.push_back(makeError(gridLine, 1, "the level has no exit cell (flag exit)"));

    // The cat must be able to stand in every cell that acts when its centre is there.
    std::vector<FlaggedCell> standing = spawns;
    standing.insert(standing.end(), exits.begin(), exits.end());
    standing.insert(standing.end(), pads.begin(), pads.end());
    for (const FlaggedCell& c : standing) {
        unsigned char solid = grid.at(LAYER_SOLID, c.col, c.row);
        if (solid != EMPTY_TILE) {
            errors.push_back(cellError(c, flaggedName(grid.at(MAP_FLAG_PLANE, c.col, c.row)) + " holds solid tile " +
                                              std::to_string(static_cast<int>(solid)) +
                                              ", so the cat can never reach it"));
        }
    }

    // A pad sends the cat to the first other pad of its kind in column-major
    // order, one cell to the right of it; so every pad needs a partner, and
    // that landing cell must be inside the map and free. A partner several
    // pads send to is reported once.
    std::vector<bool> landingReported(pads.size(), false);
    for (const FlaggedCell& pad : pads) {
        unsigned char flag = grid.at(MAP_FLAG_PLANE, pad.col, pad.row);
        auto flagAt = [&grid](int col, int row) { return grid.at(MAP_FLAG_PLANE, col, row); };
        const int found = searchFlagCell(flagAt, grid.cols, flag, 0, 0, grid.cols, grid.rows, pad.col, pad.row);
        std::size_t partner = pads.size();
        // The search answers a cell as row * cols + col, negative for none: with 20 columns, 65 is
        // column 5 of row 3. The partner stays at pads.size() when nothing matches.
        for (std::size_t other = 0; other < pads.size(); ++other)
            if (found >= 0 && pads[other].col == found % grid.cols && pads[other].row == found / grid.cols)
                partner = other;
        const std::string name = flaggedName(flag);
        if (partner == pads.size()) {
            errors.push_back(cellError(pad, name + " has no partner cell"));
            continue;
        }
        // With three pads of one kind, the second and third both lead to the first, whose landing
        // cell would otherwise be reported twice.
        if (landingReported[partner])
            continue;
        landingReported[partner] = true;
        const FlaggedCell& to = pads[partner];
        int landCol = to.col + 1;
        // Has to come before the lookup: in a 20-column map a partner in column 19 lands in column
        // 20, which is no cell of that row.
        if (landCol >= grid.cols) {
            errors.push_back(cellError(to, name + " lands right of this cell, outside the map"));
            continue;
        }
        unsigned char landing = grid.at(LAYER_SOLID, landCol, to.row);
        if (landing != EMPTY_TILE) {
            errors.push_back(cellError(to, name + " lands right of this cell, in solid tile " +
                                               std::to_string(static_cast<int>(landing))));
        }
    }
}

// Blanks around the word are allowed, but any second word makes the line a definition to be
// parsed.
bool isGridLine(const std::string& line)
{
    std::vector<Word> words = splitWords(line, 0);
    return words.size() == 1 && words[0].text == "grid";
}

// Reads the definitions before the grid line into legend, the faults into
// errors; answers the index of the line after the grid line (lines.size()
// when there is none).
std::size_t readLegend(const std::vector<SourceLine>& lines, std::map<char, LevelCell>& legend,
                       std::vector<LevelError>& errors)
{
    std::map<char, int> definedAt;
    LevelError error;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i].text;
        std::size_t first = 0;
        while (first < line.size() && isBlank(line[first]))
            ++first;
        // The comment test comes before the parsing, so '#' cannot be given a meaning by a source.
        if (first == line.size() || line[first] == '#')
            continue;
        if (isGridLine(line))
            return i + 1;
        // A faulty definition is noted and the reading goes on, so one pass collects a fault from
        // each bad line.
        if (!parseDefinition(lines[i], first, legend, definedAt, error))
            errors.push_back(error);
    }
    return lines.size();
}

}   // namespace

// The reverse of the names read in definitions; a value not in the table comes back as its decimal
// number.
std::string flagName(unsigned char flag)
{
    for (const FlagName& f : FLAG_NAMES)
        if (f.value == flag)
            return f.name;
    return std::to_string(static_cast<int>(flag));
}

// Lays the source's definitions over the built-in ones without needing a valid level. Faults are
// dropped: a bad definition leaves its character with the built-in meaning, or with none.
std::map<char, LevelCell> sourceLegend(const std::string& text)
{
    std::map<char, LevelCell> legend = builtinLegend();
    std::vector<LevelError> ignored;
    readLegend(splitLines(text), legend, ignored);
    return legend;
}

// Does not check the place itself; callers keep col and row inside the grid.
unsigned char LevelGrid::at(int plane, int col, int row) const
{
    return planes[mapPlaneOffset(plane, col, row, cols, rows)];
}

// Built on the first call and shared from then on by reference; a reader that adds definitions
// works on a copy, so one source's legend does not leak into the next.
const std::map<char, LevelCell>& builtinLegend()
{
    static const std::map<char, LevelCell> legend = {
        // empty air
        {'.', cell(EMPTY_TILE, EMPTY_TILE, EMPTY_TILE, 0)},
        // ground the cat stands on
        {'G', cell(EMPTY_TILE, 1, EMPTY_TILE, 0)},
        {'D', cell(EMPTY_TILE, 2, EMPTY_TILE, 0)},
        {'S', cell(EMPTY_TILE, 3, EMPTY_TILE, 0)},
        {'B', cell(EMPTY_TILE, 4, EMPTY_TILE, 0)},
        {'C', cell(EMPTY_TILE, 5, EMPTY_TILE, 0)},
        {'%', cell(EMPTY_TILE, 6, EMPTY_TILE, 0)},
        {'X', cell(EMPTY_TILE, 7, EMPTY_TILE, 0)},
        {'[', cell(EMPTY_TILE, 8, EMPTY_TILE, 0)},
        {']', cell(EMPTY_TILE, 9, EMPTY_TILE, 0)},
        {'T', cell(EMPTY_TILE, 10, EMPTY_TILE, 0)},
        // things in front of the cat
        {'o', cell(EMPTY_TILE, EMPTY_TILE, 16, 0)},
        {'"', cell(EMPTY_TILE, EMPTY_TILE, 17, 0)},
        {'*', cell(EMPTY_TILE, EMPTY_TILE, 18, 0)},
        {'|', cell(EMPTY_TILE, EMPTY_TILE, 19, 0)},
        {'+', cell(EMPTY_TILE, EMPTY_TILE, 20, 0)},
        // deadly cells: never solid, so the cat's centre can enter them
        {'^', cell(EMPTY_TILE, EMPTY_TILE, 24, MAPFLAG_DEADLY)},
        {'L', cell(EMPTY_TILE, EMPTY_TILE, 25, MAPFLAG_DEADLY)},
        {'~', cell(EMPTY_TILE, EMPTY_TILE, 26, MAPFLAG_DEADLY)},
        {'l', cell(EMPTY_TILE, EMPTY_TILE, 27, MAPFLAG_DEADLY)},
        {'w', cell(EMPTY_TILE, EMPTY_TILE, 28, MAPFLAG_DEADLY)},
        // the special cells
        {'@', cell(EMPTY_TILE, EMPTY_TILE, EMPTY_TILE, MAPFLAG_SPAWN)},
        {'E', cell(EMPTY_TILE, EMPTY_TILE, 32, MAPFLAG_EXIT)},
        {'a', cell(EMPTY_TILE, EMPTY_TILE, 33, MAPFLAG_TELEPORT_A)},
        {'b', cell(EMPTY_TILE, EMPTY_TILE, 34, MAPFLAG_TELEPORT_B)},
        {'c', cell(EMPTY_TILE, EMPTY_TILE, 35, MAPFLAG_TELEPORT_C)},
        // scenery behind everything
        {'(', cell(48, EMPTY_TILE, EMPTY_TILE, 0)},
        {')', cell(49, EMPTY_TILE, EMPTY_TILE, 0)},
        {'n', cell(50, EMPTY_TILE, EMPTY_TILE, 0)},
        {'h', cell(51, EMPTY_TILE, EMPTY_TILE, 0)},
        {'t', cell(52, EMPTY_TILE, EMPTY_TILE, 0)},
        {'Y', cell(53, EMPTY_TILE, EMPTY_TILE, 0)},
        {'k', cell(54, EMPTY_TILE, EMPTY_TILE, 0)},
        {'K', cell(55, EMPTY_TILE, EMPTY_TILE, 0)},
        {'m', cell(56, EMPTY_TILE, EMPTY_TILE, 0)},
        {'-', cell(57, EMPTY_TILE, EMPTY_TILE, 0)},
    };
    return legend;
}

// Goes on past a fault wherever what follows can still be read: a bad
// definition leaves its character undefined, a row of the wrong width or an
// unknown character is reported and the next one read (what it leaves out is
// an empty cell). Faults of the grid's size end the reading; the flags are
// checked on whatever grid was read, so that one run shows every fault.
bool compileLevelSource(const std::string& text, LevelGrid& grid, std::vector<LevelError>& errors)
{
    errors.clear();
    std::vector<SourceLine> lines = splitLines(text);
    std::map<char, LevelCell> legend = builtinLegend();
    LevelError error;

    std::size_t i = readLegend(lines, legend, errors);
    // readLegend answers lines.size() both when the grid line is the last line and when there is
    // none, so the line before the index is looked at again to tell the two apart. Line numbers
    // start at 1, which leaves 0 free to mean no grid line.
    int gridLine = i > 0 && i <= lines.size() && isGridLine(lines[i - 1].text) ? lines[i - 1].number : 0;
    if (gridLine == 0) {
        int last = lines.empty() ? 1 : lines.back().number;
        errors.push_back(makeError(last, 1, "no \"grid\" line: the level has no cells"));
        return false;
    }

    // Blank lines at the very end are the editor's, not rows of the level.
    std::size_t end = lines.size();
    // Only lines without a character are dropped; one holding spaces counts as a row, and its
    // spaces are looked up as cells.
    while (end > i && lines[end - 1].text.empty())
        --end;
    if (end == i) {
        errors.push_back(makeError(gridLine, 1, "the grid has no rows"));
        return false;
    }

    const SourceLine& firstRow = lines[i];
    // The first row sets the width that the others are measured against.
    int cols = static_cast<int>(firstRow.text.size());
    if (cols < 1) {
        errors.push_back(makeError(firstRow.number, 1, "the first grid row is empty; a map has 1 to 255 columns"));
        return false;
    }
    if (cols > MAP_MAX_SIDE) {
        errors.push_back(makeError(firstRow.number, MAP_MAX_SIDE + 1,
                                   "the grid is " + std::to_string(cols) + " columns wide; a map has at most " +
                                       std::to_string(MAP_MAX_SIDE) + " columns"));
        return false;
    }
    int rows = static_cast<int>(end - i);
    if (rows > MAP_MAX_SIDE) {
        // The first row too many: with the limit at 255 that is index i + 255, which exists
        // because there are more rows than that.
        errors.push_back(makeError(lines[i + MAP_MAX_SIDE].number, 1,
                                   "the grid is " + std::to_string(rows) + " rows high; a map has at most " +
                                       std::to_string(MAP_MAX_SIDE) + " rows"));
        return false;
    }

    LevelGrid result;
    result.cols = cols;
    result.rows = rows;
    const std::size_t plane = static_cast<std::size_t>(cols) * rows;
    result.planes.assign(static_cast<std::size_t>(MAP_PLANES) * plane, EMPTY_TILE);
    // Empty means EMPTY_TILE in the tile planes but 0 in the flag plane. Filling through to the
    // end relies on the flag plane being the last one.
    std::fill(result.planes.begin() + MAP_FLAG_PLANE * plane, result.planes.end(), 0);
    std::vector<int> rowLines;
    for (int row = 0; row < rows; ++row) {
        const SourceLine& line = lines[i + row];
        int width = static_cast<int>(line.text.size());
        if (width != cols) {
            // Points at the first missing or surplus cell: with 20 columns, a row of 18 is marked
            // at column 19 and a row of 23 at column 21.
            LevelError e = makeError(line.number, (width < cols ? width : cols) + 1,
                                     "row " + std::to_string(row + 1) + " has " + std::to_string(width) +
                                         " cells, the first row has " + std::to_string(cols));
            e.cellRow = row;
            errors.push_back(e);
        }
        // Stops at the shorter of the two widths: surplus characters are not looked up, and
        // missing cells keep the empty values set above.
        for (int col = 0; col < cols && col < width; ++col) {
            char c = line.text[col];
            auto found = legend.find(c);
            if (found == legend.end()) {
                LevelError e = makeError(line.number, col + 1, "unknown tile character " + describeChar(c));
                e.cellCol = col;
                e.cellRow = row;
                errors.push_back(e);
                continue;
            }
            const LevelCell& value = found->second;
            // Cells lie row after row within a plane, and the planes one after another: with 20
            // columns, column 3 of row 2 is index 43 in each plane.
            std::size_t index = static_cast<std::size_t>(row) * cols + col;
            result.planes[LAYER_BACKGROUND * plane + index] = value.bg;
            result.planes[LAYER_SOLID * plane + index] = value.solid;
            result.planes[LAYER_FOREGROUND * plane + index] = value.fg;
            result.planes[MAP_FLAG_PLANE * plane + index] = value.flag;
        }
        rowLines.push_back(line.number);
    }
    // Runs even after faults in the rows, so a mistyped spawn character is reported twice over: as
    // unknown, and as a missing spawn.
    checkFlags(result, rowLines, gridLine, errors);
    if (!errors.empty())
        return false;
    // The caller's grid is written only here, so a failed compile leaves it as it was.
    grid = result;
    return true;
}

bool parseLevelSource(const std::string& text, LevelGrid& grid, LevelError& error)
{
    std::vector<LevelError> errors;
    if (compileLevelSource(text, grid, errors))
        return true;
    // Each way of failing adds an error first, so front() exists. Errors stand in the order
    // legend, rows, flags, so this is not always the one highest in the text.
    error = errors.front();
    return false;
}

// The largest map is 255 by 255 cells: its grid and the longest legend fit
// well within this, and nothing larger is read into memory.
const size_t LARGEST_LEVEL_SOURCE = 256 * 1024;
// A file that is not a level at all would list a fault per character.
const size_t LISTED_FAULTS = 30;

bool compileLevelFile(const std::string& path, LevelGrid& grid, std::vector<std::string>& messages)
{
    messages.clear();
    std::string text;
    std::string error;
    // A missing file gets its message here, while a refused one brings the reader's own.
    switch (readBounded(path, LARGEST_LEVEL_SOURCE, "a level source", text, error)) {
    case ReadOutcome::MISSING: messages.push_back(path + ": cannot open the level source"); return false;
    case ReadOutcome::REFUSED: messages.push_back(error); return false;
    case ReadOutcome::READ: break;
    }
    std::vector<LevelError> errors;
    if (compileLevelSource(text, grid, errors))
        return true;
    for (size_t i = 0; i < errors.size() && i < LISTED_FAULTS; i++)
        messages.push_back(formatLevelError(path, errors[i]));
    // With 34 faults, 30 are listed and this line says "and 4 more faults".
    if (errors.size() > LISTED_FAULTS)
        messages.push_back(path + ": and " + std::to_string(errors.size() - LISTED_FAULTS) + " more faults");
    return false;
}

// Writes the width, the height, then the planes as they stand. One byte per side is enough because
// compileLevelSource refuses a grid beyond MAP_MAX_SIDE.
std::vector<unsigned char> encodeMap(const LevelGrid& grid)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(MAP_HEADER_BYTES + grid.planes.size());
    bytes.push_back(static_cast<unsigned char>(grid.cols));
    bytes.push_back(static_cast<unsigned char>(grid.rows));
    bytes.insert(bytes.end(), grid.planes.begin(), grid.planes.end());
    return bytes;
}

// Gives the path:line:column: form that compilers use, as in "cave.txt:12:3: the message".
std::string formatLevelError(const std::string& path, const LevelError& error)
{
    return path + ":" + std::to_string(error.line) + ":" + std::to_string(error.col) + ": " + error.message;
}

bool compileLevelFiles(const std::vector<std::string>& paths, std::vector<std::vector<unsigned char>>& maps,
                       std::vector<std::string>& messages)
{
    messages.clear();
    for (const std::string& path : paths) {
        LevelGrid grid;
        // A list of its own for each file, since compileLevelFile empties the one it is given and
        // would wipe the faults of earlier files.
        std::vector<std::string> faults;
        if (compileLevelFile(path, grid, faults))
            maps.push_back(encodeMap(grid));
        else
            messages.insert(messages.end(), faults.begin(), faults.end());
    }
    // A file that fails leaves at least one message, so an empty list means that all of them
    // compiled; no paths at all count as success.
    return messages.empty();
}
