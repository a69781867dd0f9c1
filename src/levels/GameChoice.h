// Which levels a game plays: the command line's (the built-in three, its
// --level files or its --pack), a pick of the level select or a continue in
// their place for one game, and the sets the game offers. Knows no window:
// the shell hands what it chooses to the World and the records. Owns its
// sets and levels.
#ifndef POUNCE_GAME_CHOICE_H
#define POUNCE_GAME_CHOICE_H

#include "FXLib.h"
#include "levels/LevelSets.h"

#include <string>
#include <vector>

// The levels a game plays in place of the built-in three: a pack's or the
// player's own files, compiled, with their tunes, content hashes, the set
// whose progress they make and the pack's name ("": the player's own files).
// None: the built-in three.
struct OwnLevels
{
    std::vector<std::vector<unsigned char>> maps;
    std::vector<MUSIC_ID> tunes;
    std::vector<std::string> hashes;
    std::string progressSet;
    std::string packName;
};

// A set's levels as a game plays them: the player's own files make no
// progress and are no pack.
OwnLevels ownLevelsOf(const LevelSet& set);

// Every set: the built-in levels, the packs installed with the game
// (res/packs) and in the player's packs folder (dataFolder "": none), and
// the one packFolder names when it can be played. Each pack that cannot is
// said in messages.
std::vector<LevelSet> offeredSets(const std::string& packFolder, const std::string& dataFolder,
                                  std::vector<std::string>& messages);

// The command line's levels: the pack in packFolder, else the level files,
// else the built-in three (own left empty). set is the set they make. A
// level with faults is refused (false) with every fault the compiler found,
// a pack's naming the pack and the file; an unproven pack plays, with a
// warning.
bool readOwnLevels(const std::string& packFolder, const std::vector<std::string>& levelFiles, OwnLevels& own,
                   LevelSet& set, std::vector<std::string>& faults, std::string& warning);

// A game to set up: levels from first to last (-1: to the end) with the
// item (-1: drawn before each level).
struct GameSetUp
{
    OwnLevels levels;
    int first = 0;
    int last = -1;
    int item = -1;
};

class GameChoice
{
public:
    // The command line's game, the set it plays and its pack folder.
    GameChoice(const OwnLevels& lineLevels, int lineItem, const LevelSet& lineSet, const std::string& linePack);

    // A replay plays the recording's set (a pack's that is not the line's,
    // when it is not empty) before the line's game comes back.
    void replayStarts(const LevelSet& replayPack);
    // The levels the first game plays.
    const OwnLevels& firstLevels() const { return first; }

    // A pick of the level select or a continue: set up now, and started by
    // the next title frame as if Play had been picked.
    GameSetUp pick(const LevelSet& set, int firstLevel, int lastLevel, int item);
    // Whether a picked game waits to start; taking it answers once.
    bool startPending() const { return startOther; }
    bool takeStart();
    // The title is back: true, with the command line's game in setUp, when
    // another game was played before it (and none waits to start). A continue
    // then continues the command line's set.
    bool titleBack(GameSetUp& setUp);

    // The set the game under way plays, for a continue.
    const LevelSet& playedSet() const { return played; }
    const std::string& linePack() const { return pack; }

private:
    OwnLevels lineGame;
    int lineItem;
    LevelSet lineSet;
    std::string pack;
    OwnLevels first;
    LevelSet played;
    bool otherGame = false;
    bool startOther = false;
};

#endif
