// What the command line asks for before any window opens: the sets listed
// (--list-levels), the player's own levels or pack compiled, a level to
// edit and a recording to replay read.
#ifndef POUNCE_LINE_GAME_H
#define POUNCE_LINE_GAME_H

#include "levels/LevelSets.h"

#include <string>
#include <vector>

struct CommandLine;
class GameChoice;
class LevelDraft;
class RecordsSession;

// Every set the game offers; each pack that cannot be played said on stderr.
std::vector<LevelSet> offeredSetsSaid(const std::string& packFolder);

// pounce --list-levels: the sets, their levels and the player's bests, on
// standard output; the exit status.
int listLevels(const CommandLine& line);

// A level with faults is refused with every fault the compiler found, a
// pack's naming the pack and the file. False, with the faults on stderr,
// when the game cannot start; else the records and the choice of levels are
// made (the caller owns them).
bool readLineGame(const CommandLine& line, LevelDraft& draft, RecordsSession*& records, GameChoice*& choice);

#endif
