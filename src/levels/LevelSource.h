// The readable level source and its translation into the four planes of a map.
// Works on text held in memory, so that tests and fuzzers can drive it without
// files; compileLevelFile reads a file for the game (pounce --level), levelc
// and pounce-levelcheck.
//
// A source is a legend, then the line "grid", then one text line per map row:
//
//   # comment lines and blank lines are allowed in the legend
//   k = bg 54              a cell character and what its cell holds
//   A = bg 54 fg 33 flag teleport-a
//   grid
//   SSSSSSSS
//   S@..a.ES
//   SSSSSSSS
//
// A definition names any of bg, solid, fg (tile numbers 0..255) and flag
// (a number or a name: none, spawn, exit, teleport-a, teleport-b, teleport-c,
// deadly); what it leaves out is an empty cell, tile 255 and flag 0. The
// built-in legend (builtinLegend) already covers the common cells; a file may
// redefine any character once. Every grid row must have the same length.
#ifndef POUNCE_LEVEL_SOURCE_H
#define POUNCE_LEVEL_SOURCE_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct LevelCell
{
    unsigned char bg;
    unsigned char solid;
    unsigned char fg;
    unsigned char flag;
};

// The compiled level: cols × rows cells, planes stored one after the other in
// the map file's order (background, solid, foreground, flags), each row-major.
struct LevelGrid
{
    int cols = 0;
    int rows = 0;
    std::vector<unsigned char> planes;

    unsigned char at(int plane, int col, int row) const;
};

// Where and why a source was refused; line and column count from 1. A fault
// of one grid cell (or one grid row) also names it, counting from 0, so that
// an editor can mark it; -1 where the fault has no cell.
struct LevelError
{
    int line = 0;
    int col = 0;
    std::string message;
    int cellCol = -1;
    int cellRow = -1;
};

// The characters every level may use without defining them.
const std::map<char, LevelCell>& builtinLegend();

// The word a definition uses for a map flag ("spawn", "teleport-a").
std::string flagName(unsigned char flag);

// The cells a source's grid may use: the built-in legend with the source's
// own definitions over it (those with faults left out).
std::map<char, LevelCell> sourceLegend(const std::string& text);

// Parses and checks a whole source. On success fills grid and returns true;
// otherwise fills errors with every problem found, in source order as far as
// the compiler could go on, and returns false.
bool compileLevelSource(const std::string& text, LevelGrid& grid, std::vector<LevelError>& errors);

// The same, keeping only the first problem.
bool parseLevelSource(const std::string& text, LevelGrid& grid, LevelError& error);

// The most a level source file may hold.
extern const size_t LARGEST_LEVEL_SOURCE;

// Reads and compiles a source file; on failure messages holds one line per
// problem, "path:line:col: message" (the first few dozen, then one saying how
// many more), or one saying the file cannot be read: only a plain file up to
// a size that fits the largest map is read.
bool compileLevelFile(const std::string& path, LevelGrid& grid, std::vector<std::string>& messages);

// The player's own levels (pounce --level): each file compiled into the bytes
// of its map, in order. When any file has faults or cannot be read, messages
// holds every fault of every file and the answer is false.
bool compileLevelFiles(const std::vector<std::string>& paths, std::vector<std::vector<unsigned char>>& maps,
                       std::vector<std::string>& messages);

// The map file bytes of a compiled level: the two size bytes, then the planes.
std::vector<unsigned char> encodeMap(const LevelGrid& grid);

// "path:line:col: message", the way compilers report, so editors can jump to it.
std::string formatLevelError(const std::string& path, const LevelError& error);

#endif
