// Levels in the source form a player writes, for the suites that compile,
// pack, check or play them, and the map bytes the game's level compiler makes
// of a source.
#ifndef POUNCE_LEVEL_SOURCES_H
#define POUNCE_LEVEL_SOURCES_H

#include <string>
#include <vector>

// A room to walk through: the exit lies five cells right of the spawn, so
// every item finishes and nothing traps.
const char* const CORRIDOR_LEVEL =
    "grid\n"
    "SSSSSSSS\n"
    "S......S\n"
    "S@....ES\n"
    "SSSSSSSS\n";

// The map bytes of a source the test expects to compile; a source that does
// not fails the test.
std::vector<unsigned char> compiledMap(const std::string& source);

#endif
