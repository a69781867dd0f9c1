/*
 * Builds the list of cells a level maker can pick from. The constructor merges two legends, the
 * source's and the built-in one: it walks the fixed name table first, then adds the characters
 * only the source defines. The list is not changed afterwards, so an index stays good for the
 * palette's lifetime. Lookups by character search it from the front.
 */
#include "levels/CellPalette.h"

#include "files/TextWriter.h"
#include "Map.h"
#include "Tileset.h"

namespace {

struct Named
{
    char character;
    const char* name;
};

// The built-in cells in the palette's order: ground first, the level's
// working parts, then the scenery; air last, where erasing puts it anyway.
const Named BUILT_IN_NAMES[] = {
    {'G', "grass"},
    {'D', "dirt"},
    {'S', "stone"},
    {'B', "brick"},
    {'C', "crate"},
    {'%', "loose soil (shovel)"},
    {'X', "cracked rock (rocket)"},
    {'[', "grass edge, left"},
    {']', "grass edge, right"},
    {'T', "stone with grass"},
    {'@', "spawn"},
    {'E', "exit"},
    {'a', "teleporter A"},
    {'b', "teleporter B"},
    {'c', "teleporter C"},
    {'o', "hook ring"},
    {'^', "spikes"},
    {'L', "lava"},
    {'l', "deep lava"},
    {'~', "water"},
    {'w', "deep water"},
    {'"', "tufts"},
    {'*', "bush"},
    {'|', "vines"},
    {'+', "fence"},
    {'(', "cloud, left"},
    {')', "cloud, right"},
    {'n', "hill top"},
    {'h', "hill"},
    {'t', "tree trunk"},
    {'Y', "tree crown"},
    {'k', "cave wall"},
    {'K', "cave wall, dark"},
    {'m', "bricks behind"},
    {'-', "sky"},
    {'.', "air"},
};

// A name for a cell the source defines itself, from what it holds.
std::string describe(const LevelCell& cell)
{
    // Only the layers in use are written, and sep stays empty until one has been: a cell with
    // background 3, solid 7 and no flag gives "bg 3 solid 7".
    TextWriter out;
    const char* sep = "";
    if (cell.bg != EMPTY_TILE) {
        out << "bg " << static_cast<int>(cell.bg);
        sep = " ";
    }
    if (cell.solid != EMPTY_TILE) {
        out << sep << "solid " << static_cast<int>(cell.solid);
        sep = " ";
    }
    if (cell.fg != EMPTY_TILE) {
        out << sep << "fg " << static_cast<int>(cell.fg);
        sep = " ";
    }
    if (cell.flag != 0)
        out << sep << "flag " << flagName(cell.flag);
    const std::string words = out.str();
    return words.empty() ? "empty" : words;
}

bool sameCell(const LevelCell& a, const LevelCell& b)
{
    return a.bg == b.bg && a.solid == b.solid && a.fg == b.fg && a.flag == b.flag;
}

}   // namespace

CellPalette::CellPalette(const std::string& sourceText)
{
    const std::map<char, LevelCell> legend = sourceLegend(sourceText);
    const std::map<char, LevelCell>& builtIn = builtinLegend();
    for (const Named& named : BUILT_IN_NAMES) {
        // Both lookups use at, which throws for a missing character, so each character of the name
        // table has to be in the source's legend and in the built-in one.
        const LevelCell& cell = legend.at(named.character);
        std::string name = named.name;
        // A redefined character loses its built-in name, which would no longer fit its look, but
        // keeps its place in the list.
        if (!sameCell(cell, builtIn.at(named.character)))
            name = "own: " + describe(cell);
        entries.push_back(PaletteEntry{named.character, cell, name});
    }
    // The map is sorted, so the source's own cells follow in character order, whatever their order
    // in the source.
    for (const auto& own : legend)
        if (builtIn.count(own.first) == 0)
            entries.push_back(PaletteEntry{own.first, own.second, "own: " + describe(own.second)});
}

int CellPalette::indexOf(char character) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].character == character)
            return static_cast<int>(i);
    return -1;
}

LevelCell CellPalette::cellOf(char character) const
{
    const int index = indexOf(character);
    if (index < 0)
        return LevelCell{EMPTY_TILE, EMPTY_TILE, EMPTY_TILE, 0};
    return entries[index].cell;
}
