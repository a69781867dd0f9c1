/*
 * Turns the bytes of a map into a text report. inspectMap refuses bytes without a full header or
 * with a zero dimension; otherwise it wraps them in a LoadedMap and reads each cell through that,
 * so a short file never causes a read past the end. It gathers the marked cells first, then writes
 * them out section by section and ends with the picture, whose characters come from the built-in
 * legend where it has a match.
 */
#include "MapReport.h"

#include "levels/LevelSource.h"
#include "Map.h"
#include "Tileset.h"

#include <sstream>

namespace {

// The bytes laid out as the game's loader reads them: a byte past the end of
// the file reads as 255, just as the loader stores the low bits of EOF.
struct LoadedMap
{
    // Both sizes come from single header bytes, so neither exceeds 255.
    int cols;
    int rows;
    // Borrowed, not copied: the vector must outlive this struct.
    const std::vector<unsigned char>* bytes;

    unsigned char at(int plane, int col, int row) const
    {
        // Only the end of the bytes is checked here, not col and row, so callers must keep those
        // inside the map.
        std::size_t offset = MAP_HEADER_BYTES + mapPlaneOffset(plane, col, row, cols, rows);
        return offset < bytes->size() ? (*bytes)[offset] : EMPTY_TILE;
    }
};

std::string cellText(int col, int row)
{
    std::ostringstream out;
    out << "(" << col << ", " << row << ")";
    return out.str();
}

// The character a cell without a solid tile shows: the built-in legend's
// character for exactly that foreground and flag, else one for its flag.
char openCellChar(unsigned char fg, unsigned char flag)
{
    // The first matching entry wins, and entries that set a background or solid tile are passed
    // over.
    for (const auto& entry : builtinLegend()) {
        const LevelCell& c = entry.second;
        if (c.bg == EMPTY_TILE && c.solid == EMPTY_TILE && c.fg == fg && c.flag == flag)
            return entry.first;
    }
    // Reached when the legend lacks this exact pair, such as a spawn flag under a foreground tile
    // it does not list; the flag then decides alone and the foreground goes unshown.
    switch (flag) {
    case MAPFLAG_SPAWN: return '@';
    case MAPFLAG_EXIT: return 'E';
    case MAPFLAG_TELEPORT_A: return 'a';
    case MAPFLAG_TELEPORT_B: return 'b';
    case MAPFLAG_TELEPORT_C: return 'c';
    case MAPFLAG_DEADLY: return '^';
    default: return '.';
    }
}

// The game's partner search over the bytes as the loader reads them.
bool findPartner(const LoadedMap& map, unsigned char flag, int skipCol, int skipRow, int& col, int& row)
{
    auto flagAt = [&map](int c, int r) { return map.at(MAP_FLAG_PLANE, c, r); };
    // The result is a row-major index, negative when nothing matches. With 20 columns, 47 means
    // column 7, row 2.
    const int found = searchFlagCell(flagAt, map.cols, flag, 0, 0, map.cols, map.rows, skipCol, skipRow);
    if (found < 0)
        return false;
    col = found % map.cols;
    row = found / map.cols;
    return true;
}

std::string refuse(const std::string& name, const std::string& why)
{
    return name + ": the game cannot load this map: " + why + "\n";
}

}   // namespace

char solidPictureChar(unsigned char tile)
{
    // Tested before the legend, so that an entry with no tiles at all cannot supply the character.
    if (tile == EMPTY_TILE)
        return '.';
    for (const auto& entry : builtinLegend()) {
        const LevelCell& c = entry.second;
        // An entry that also sets a background, foreground or flag stands for more than this tile,
        // so it does not count.
        if (c.bg == EMPTY_TILE && c.fg == EMPTY_TILE && c.flag == 0 && c.solid == tile)
            return entry.first;
    }
    return '?';
}

MapReport inspectMap(const std::string& name, const std::vector<unsigned char>& bytes)
{
    MapReport report;
    // This must come before bytes[0] and bytes[1] are read. The one-byte message relies on a
    // two-byte header.
    if (bytes.size() < static_cast<std::size_t>(MAP_HEADER_BYTES)) {
        report.text = refuse(name, bytes.empty() ? "the file is empty" : "the file holds one byte only");
        return report;
    }
    LoadedMap map{bytes[0], bytes[1], &bytes};
    if (map.cols == 0 || map.rows == 0) {
        report.text = refuse(name, map.cols == 0 ? "its column count is 0" : "its row count is 0");
        return report;
    }
    // Set once both refusals are past; a file short of cell bytes still counts as loadable.
    report.loadable = true;

    std::ostringstream out;
    out << name << ": " << map.cols << " x " << map.rows << " cells, " << map.cols * 32 << " x " << map.rows * 32
        << " pixels with 32-pixel tiles\n";
    out << "cells are (column, row), counted from 0 at the top left\n";

    // The cast comes first so that the whole product is computed as size_t.
    std::size_t cellBytes = static_cast<std::size_t>(MAP_PLANES) * map.cols * map.rows;
    // Cannot wrap below zero, because the header size was checked above.
    std::size_t present = bytes.size() - MAP_HEADER_BYTES;
    if (present < cellBytes)
        out << "short file: " << present << " of " << cellBytes << " cell bytes; the missing ones read as 255\n";
    else if (present > cellBytes)
        out << (present - cellBytes) << " bytes after the flag plane are ignored\n";

    std::vector<std::string> spawns, exits, deadly, anchors;
    // Columns form the outer loop so that spawns[0] is the cell the game picks: of (3, 0) and (1,
    // 5), the latter comes first.
    for (int col = 0; col < map.cols; ++col)
        for (int row = 0; row < map.rows; ++row) {
            unsigned char flag = map.at(MAP_FLAG_PLANE, col, row);
            if (flag == MAPFLAG_SPAWN)
                spawns.push_back(cellText(col, row));
        }
    // Row by row here, so exits and deadly cells are listed in the reading order of the picture
    // below.
    for (int row = 0; row < map.rows; ++row)
        for (int col = 0; col < map.cols; ++col) {
            unsigned char flag = map.at(MAP_FLAG_PLANE, col, row);
            if (flag == MAPFLAG_EXIT)
                exits.push_back(cellText(col, row));
            else if (flag == MAPFLAG_DEADLY)
                deadly.push_back(cellText(col, row));
        }

    if (spawns.empty())
        out << "spawn: none; the game starts the cat at (0, 0)\n";
    else if (spawns.size() == 1)
        out << "spawn: " << spawns[0] << "\n";
    else
        out << "spawn: " << spawns[0] << ", the first of " << spawns.size()
            << " spawn cells in the game's column-major search\n";

    out << "exits:";
    if (exits.empty())
        out << " none; the level cannot be finished";
    for (const std::string& e : exits)
        out << " " << e;
    out << "\n";

    const unsigned char pads[] = {MAPFLAG_TELEPORT_A, MAPFLAG_TELEPORT_B, MAPFLAG_TELEPORT_C};
    bool anyPad = false;
    for (unsigned char flag : pads) {
        std::ostringstream line;
        int count = 0;
        for (int col = 0; col < map.cols; ++col)
            for (int row = 0; row < map.rows; ++row) {
                if (map.at(MAP_FLAG_PLANE, col, row) != flag)
                    continue;
                ++count;
                int pc = 0, pr = 0;
                line << " " << cellText(col, row) << " -> ";
                // The pad's own cell is passed as the one to skip, so a lone pad reports no
                // partner instead of itself.
                if (!findPartner(map, flag, col, row, pc, pr))
                    line << "nowhere (no partner)";
                else {
                    // The arrival cell is the one right of the partner: a partner at (7, 2) is
                    // reported as (8, 2).
                    line << cellText(pc + 1, pr);
                    // The edge test must come before the solid test, since at() does not check the
                    // column. In a map 20 wide, a partner in column 19 gives column 20, outside.
                    if (pc + 1 >= map.cols)
                        line << " outside the map";
                    else if (map.at(LAYER_SOLID, pc + 1, pr) != EMPTY_TILE)
                        line << " inside a solid tile";
                }
                line << ";";
            }
        if (count == 0)
            continue;
        anyPad = true;
        std::string text = line.str();
        // Drops the semicolon after the last pad; the count check above ensures there is one.
        text.pop_back();
        // The letter is the flag's distance from MAPFLAG_TELEPORT_A added to 'A', which relies on
        // the three flags having consecutive values. The int cast below prints the flag as a
        // number, not a character.
        out << "teleporter " << static_cast<char>('A' + flag - MAPFLAG_TELEPORT_A) << " (flag "
            << static_cast<int>(flag) << "):" << text << "\n";
    }
    if (!anyPad)
        out << "teleporters: none\n";

    out << "deadly cells: " << deadly.size();
    for (const std::string& d : deadly)
        out << " " << d;
    out << "\n";

    out << "solid layer ('.' open; open cells show their spawn, exit, pad, deadly or anchor mark):\n";
    for (int row = 0; row < map.rows; ++row) {
        std::string picture;
        for (int col = 0; col < map.cols; ++col) {
            unsigned char solid = map.at(LAYER_SOLID, col, row);
            // A solid tile hides its cell's flag, so an exit inside a wall appears in the list
            // above but not in the picture.
            if (solid != EMPTY_TILE)
                picture += solidPictureChar(solid);
            else
                picture += openCellChar(map.at(LAYER_FOREGROUND, col, row), map.at(MAP_FLAG_PLANE, col, row));
        }
        out << picture << "\n";
    }
    report.text = out.str();
    return report;
}
