// The exhaustive search of a level for traps (levelproof, pounce-levelcheck
// and the game's level editor share it): every state the cat can reach from the spawn, under every input
// a player can give in every input frame, over the real game logic; then the
// states from which the exit can still be reached and those from which a
// death can. How states are taken and moves tried is told in LevelProof.cpp.
#ifndef POUNCE_LEVEL_PROOF_H
#define POUNCE_LEVEL_PROOF_H

#include "Cat.h"
#include "Level.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class LevelProof
{
public:
    static constexpr int MAX_FRAMES_PER_TICK = 7;

    // gameDir holds the res folder ("": the data folder as it is, for the
    // game's own editor); ownMap, when not empty, is the level
    // searched (map file bytes, level must then be LEVEL_1) in place of the
    // built-in one. The search plays on `threads` games at once, each in a
    // thread of its own (0: one per core); the answers are the same for any
    // number. Throws std::runtime_error when the game cannot start.
    LevelProof(const std::string& gameDir, LEVEL_ENUM level, PLAYER_ITEM item, int framesPerTick,
               const std::vector<unsigned char>& ownMap = {}, int threads = 0);
    ~LevelProof();
    LevelProof(const LevelProof&) = delete;
    LevelProof& operator=(const LevelProof&) = delete;

    // What a search may spend before it gives up: the memory its tables
    // hold, in bytes, and the seconds it runs (0: no bound on that).
    struct Budget
    {
        std::size_t bytes = 0;
        double seconds = 0;
    };
    void setBudget(const Budget& budget);

    // An item use still going on after this many ticks is taken never to
    // end, a trap (by default far longer than the longest honest one, a rope
    // pull across a whole level). No rule of the game now keeps a use going
    // for ever; a test's small level sets less to see one reported.
    void setUseLimit(int ticks);

    // Searches the level; false when the budget was spent first (or the
    // memory the system gives ran out), and then only the state count
    // means anything: the search gave up, and no verdict was reached.
    bool run();
    // The same, giving up (and answering false) soon after stop is set from
    // another thread: the level editor's check of a level still being drawn.
    bool run(const std::atomic<bool>& stop);
    // Whether the last run ended because its budget was spent.
    bool gaveUp() const;
    // The words for a search that gave up: "not proven: the search is too
    // large (N states)".
    std::string gaveUpWords() const;

    std::size_t stateCount() const;
    std::size_t edgeCount() const;
    std::size_t clearedSetCount() const;
    bool spawnReachesExit() const;
    std::size_t exitCount() const;

    // The first trap found (one nearest the spawn in moves), or -1, with
    // why it is one.
    int firstTrap(std::string& why) const;
    // Where the cat is in state n, in words.
    std::string describe(int n) const;
    // The keys from the spawn to state n, one line per run of input frames
    // with the same keys ("12 R", "1 RS", "3 -").
    std::string script(int n) const;

    // The fewest ticks from the spawn to the exit and the input frames of
    // that route; -1 when there is none.
    int shortestRoute(std::vector<std::string>& frames) const;

    // The jump windows of a route (input frames as ticks, so for a search at
    // one input frame per tick): for
    // each new press of Space, how many ticks earlier and later it may come
    // and still give what the route's press gives: no death, and the cat
    // first standing again at the same height (up to 8 ticks each way; the
    // route's later presses are left out, so only this one counts). Replays
    // the route through the game; only meaningful after run().
    struct PressWindow
    {
        int frame;      // the input frame of the press, from 0
        int earliest;   // ticks it may come earlier (0 or less)
        int latest;     // ticks it may come later (0 or more)
        int width() const { return latest - earliest + 1; }
    };
    std::vector<PressWindow> jumpWindows(const std::vector<std::string>& routeFrames);

private:
    class Search;
    std::unique_ptr<Search> search;
};

#endif
