// The cells a level maker can draw with: every character of a source's
// legend, the built-in ones first in a fixed order starting at grass, then
// the source's own, each with a name to show. Owns its list.
#ifndef POUNCE_CELL_PALETTE_H
#define POUNCE_CELL_PALETTE_H

#include "levels/LevelSource.h"

#include <string>
#include <vector>

struct PaletteEntry
{
    char character;
    LevelCell cell;
    std::string name;
};

class CellPalette
{
public:
    // The palette of a source's legend (built-in cells it redefines keep
    // their place with the new look).
    explicit CellPalette(const std::string& sourceText);

    int size() const { return static_cast<int>(entries.size()); }
    const PaletteEntry& at(int index) const { return entries[index]; }
    // The entry of a character, or -1 when the legend has none.
    int indexOf(char character) const;
    // The look of a character; an empty cell when the legend has none.
    LevelCell cellOf(char character) const;

private:
    std::vector<PaletteEntry> entries;
};

#endif
