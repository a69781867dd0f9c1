#include "LevelProof.h"

// The level proof: proves a level free of traps with one item. It visits every
// state the cat can reach from the spawn, under every input a player can give
// in every input frame, over the real game logic, and then works backwards to
// mark the states from which the exit can still be reached and those from
// which a death can. A state that reaches neither, or an item use that never
// gives the cat back, is a trap: with no restart the run could only be
// abandoned there. The frames per tick are how many times the keys are read
// between two ticks (a 60 Hz display gives 3).
//
// A state is taken between two ticks: the cat's box, speeds, action and
// facing, a rocket in flight and the cells blown or dug away. A rocket flies
// on its own and only its end matters to the rest of the game: the tick in
// which it goes (until then the launcher is refused) and the cell it blows
// away, so rockets that agree in both make one state. A rocket that blows
// nothing away is left out altogether: every move the cat can make while it
// flies, it can make without it (a refused press is no press), so no state
// is reached only through it; and the cat can always let it fly out, to
// stand in a state without it, which the search proves in its own right.
// The cat is
// always free in it (standing, walking or in a jump): an item use is followed,
// with no key down, until the cat is free again, because while it lasts the
// arrows are ignored and every press is refused. Sequence steps and the tick
// counts of the free actions decide nothing, so they are left out.
//
// The frames of one tick are tried one by one, every arrow with and without
// Space; the states between two frames differ only in the cat's speeds and
// action, and the same ones are tried once. An item press is tried once per
// tick, from its first frame: the use stops the cat, keeps the facing of the
// last tick and ignores the rest of the tick, so an earlier arrow changes
// nothing, and after a jump press it is refused.
//
// A key must be seen up before it acts again, and the search does not keep
// which keys are down: it lets every frame press. That is more than a player
// can do only where two presses of one key act in two frames in a row, and
// they cannot: a jump refuses the next press of Space, and an item use that
// ends in its own tick leaves the cat standing still, where a press one tick
// later does the same.
#include "CatPose.h"
#include "HeadlessGame.h"
#include "Map.h"
#include "Tileset.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <queue>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

// An item use still going on after this many ticks never ends: the longest
// honest one, a rope pull across a whole level, takes about 330.
const int USE_LIMIT = 2000;

struct Rocket
{
    int x = 0, y = 0, sx = 0, sy = 0;
};

struct State : CatPose
{
    std::uint64_t cleared = 0;   // bit i: the item's i-th clearable cell is empty
    int rocketTicks = 0;         // ticks until the rocket in flight goes; 0: none
    std::uint64_t rocketClears = 0;
    Rocket rocket;   // one rocket that ends so; not part of the state

    auto fields() const { return std::tie(x, y, sx, sy, action, right, cleared, rocketTicks, rocketClears); }
    bool operator==(const State& o) const { return fields() == o.fields(); }
};

struct StateHash
{
    std::size_t operator()(const State& s) const
    {
        std::size_t h = 1469598103934665603ull;
        auto mix = [&h](long v) { h = (h ^ static_cast<std::size_t>(v)) * 1099511628211ull; };
        mix(s.x);
        mix(s.y);
        mix(s.sx);
        mix(s.sy);
        mix(s.action);
        mix(s.right);
        mix(static_cast<long>(s.cleared));
        mix(s.rocketTicks);
        mix(static_cast<long>(s.rocketClears));
        return h;
    }
};

// The cat between two frames of one tick: all that the keys can change.
struct Motion
{
    int sx, sy, action;
    bool operator<(const Motion& o) const { return std::tie(sx, sy, action) < std::tie(o.sx, o.sy, o.action); }
};

// What a move from a state can end in besides another state.
enum Outcome
{
    GOES_ON,
    REACHES_EXIT,
    REACHES_DEATH
};

// The keys of one frame: no arrow, Left or Right (Right wins over both), each
// with and without Space. An item press is a move of its own.
const char* const FRAME_KEYS[] = {"", "L", "R", "S", "LS", "RS"};
const int FRAME_CHOICES = 6;

// How a state was first reached: the frames of the tick (FRAME_KEYS indices,
// the first frame in the lowest digit) or an item press, and the ticks an
// item use went on after the one it began in.
struct Move
{
    int frames;   // base FRAME_CHOICES digits; -1: the item key, -2: Up and the item key
    int useTicks;
};

}   // namespace

class LevelProof::Search
{
public:
    Search(const std::string& gameDir, LEVEL_ENUM level, PLAYER_ITEM item, int framesPerTick,
           const std::vector<unsigned char>& ownMap)
        : harness(gameDir, ownMap), ownMap(ownMap), level(level), item(item), framesPerTick(framesPerTick)
    {
        harness.sounds().silence();
        harness.startLevel(level, item);
        Map* map = harness.world().getLevel()->getMap();
        cols = map->getMapCols();
        for (int r = 0; r < map->getMapRows(); ++r)
            for (int c = 0; c < cols; ++c) {
                unsigned char flag = map->getTileFlag(LAYER_SOLID, c, r);
                if ((item == ITEM_SHOVEL && flag == TILEFLAG_DIGGABLE) ||
                    (item == ITEM_ROCKETLAUNCHER && flag == TILEFLAG_EXPLODABLE)) {
                    clearable.push_back(c + r * cols);
                    original.push_back(map->getTile(LAYER_SOLID, c, r));
                }
            }
        if (clearable.size() > 64)
            throw std::runtime_error("more than 64 cells the item can clear");
    }

    // Visits everything reachable from the spawn, then marks backwards.
    void run()
    {
        add(take(), -1, Move{0, 0});
        for (std::size_t n = 0; n < states.size(); ++n) {
            edgeStart.push_back(static_cast<int>(edges.size()));
            expand(static_cast<int>(n));
            if (n % 500000 == 0 && n > 0)
                std::cerr << n << " states done, " << states.size() << " seen\n";
        }
        edgeStart.push_back(static_cast<int>(edges.size()));
        canExit = markBackwards(exitEdge);
        canDie = markBackwards(deathEdge);
    }

    std::size_t stateCount() const { return states.size(); }
    std::size_t edgeCount() const { return edges.size(); }
    std::size_t clearedSetCount() const
    {
        std::vector<std::uint64_t> sets;
        for (const State& s : states)
            sets.push_back(s.cleared);
        std::sort(sets.begin(), sets.end());
        return std::unique(sets.begin(), sets.end()) - sets.begin();
    }
    bool spawnReachesExit() const { return canExit[0]; }
    std::size_t exitCount() const { return std::count(canExit.begin(), canExit.end(), true); }

    // The first trap found (states are numbered in the order they were
    // first reached, so this is one nearest the spawn), or -1.
    int firstTrap(std::string& why) const
    {
        for (std::size_t n = 0; n < states.size(); ++n) {
            if (neverFree[n] != 0) {
                why = "an item use that never ends";
                return static_cast<int>(n);
            }
            if (!canExit[n] && !canDie[n]) {
                why = "neither the exit nor a death can be reached";
                return static_cast<int>(n);
            }
        }
        return -1;
    }

    std::string describe(int n) const
    {
        const State& s = states[n];
        std::ostringstream out;
        out << "x " << s.x << " y " << s.y << " (cell " << (s.x + 16) / 32 << "," << (s.y + 16) / 32 << ") speed "
            << s.sx << "," << s.sy << " action " << s.action << (s.right ? " facing right" : " facing left");
        for (std::size_t i = 0; i < clearable.size(); ++i)
            if (s.cleared >> i & 1)
                out << ", cell " << clearable[i] % cols << "," << clearable[i] / cols << " cleared";
        if (s.rocketTicks > 0)
            out << ", a rocket in flight for " << s.rocketTicks << " more ticks";
        return out.str();
    }

    // The keys from the spawn to state n, then those of an item use that
    // never ends; one line per run of frames with the same keys.
    std::string script(int n) const
    {
        std::vector<std::string> frames;
        std::vector<int> chain;
        for (int m = n; m > 0; m = parent[m])
            chain.push_back(m);
        std::reverse(chain.begin(), chain.end());
        for (int m : chain)
            appendFrames(how[m], frames);
        if (neverFree[n] != 0)
            appendFrames(Move{neverFree[n], 0}, frames);
        return keyRuns(frames);
    }

    // The fewest ticks from the spawn to the exit, and the input frames of
    // that route; -1 when the exit cannot be reached.
    int shortestRoute(std::vector<std::string>& frames) const
    {
        const int count = static_cast<int>(states.size());
        const int NONE = -1;
        std::vector<int> dist(count, NONE), from(count, NONE), fromEdge(count, NONE);
        typedef std::pair<int, int> Entry;   // ticks, state
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        dist[0] = 0;
        queue.push({0, 0});
        int best = NONE, bestState = NONE;
        while (!queue.empty()) {
            const Entry top = queue.top();
            queue.pop();
            const int n = top.second;
            if (top.first != dist[n])
                continue;
            if (best != NONE && top.first >= best)
                break;
            if (exitTicks[n] > 0 && (best == NONE || top.first + exitTicks[n] < best)) {
                best = top.first + exitTicks[n];
                bestState = n;
            }
            for (int e = edgeStart[n]; e < edgeStart[n + 1]; ++e) {
                const int m = edges[e];
                const int d = top.first + ticksOf(edgeMoves[e]);
                if (dist[m] == NONE || d < dist[m]) {
                    dist[m] = d;
                    from[m] = n;
                    fromEdge[m] = e;
                    queue.push({d, m});
                }
            }
        }
        frames.clear();
        if (best == NONE)
            return NONE;
        std::vector<Move> moves{exitMoves[bestState]};
        for (int m = bestState; m > 0; m = from[m])
            moves.push_back(edgeMoves[fromEdge[m]]);
        std::reverse(moves.begin(), moves.end());
        for (const Move& m : moves)
            appendFrames(m, frames);
        return best;
    }

    // What a press of Space in the input frame `press` gives: a death, the
    // exit, or the height at which the cat first stands again after leaving
    // its footing (-1: not within `look` ticks). The frames are played from
    // the spawn, a tick after every framesPerTick of them, with every later
    // press of Space left out so that only this one counts.
    struct Landing
    {
        bool died = false;
        bool exited = false;
        int standY = -1;
        bool operator==(const Landing& o) const { return died == o.died && exited == o.exited && standY == o.standY; }
    };
    Landing landing(std::vector<std::string> frames, int press, int look)
    {
        for (std::size_t f = press + 1; f < frames.size(); ++f)
            frames[f].erase(std::remove(frames[f].begin(), frames[f].end(), 'S'), frames[f].end());
        // The spawn's state put back as for every move of the search, which
        // also sees every key up first.
        const State& spawn = states[0];
        restore(spawn, Motion{spawn.sx, spawn.sy, spawn.action});
        frameWith("");
        worldKnown = false;
        Landing result;
        bool left = false;
        const int pressTick = press / framesPerTick;
        std::string hold;
        for (int t = 0; t <= pressTick + look; ++t) {
            for (int f = 0; f < framesPerTick; ++f) {
                const std::size_t at = static_cast<std::size_t>(t * framesPerTick + f);
                if (at < frames.size())
                    hold = frames[at];
                frameWith(hold.c_str());
            }
            harness.tick();
            const Outcome outcome = afterTick();
            if (outcome != GOES_ON) {
                (outcome == REACHES_EXIT ? result.exited : result.died) = true;
                return result;
            }
            Cat& cat = harness.cat();
            const bool standing =
                (cat.getAction() == ACTION_IDLE || cat.getAction() == ACTION_WALK) && cat.isTouchingGround();
            if (t >= pressTick && !standing)
                left = true;
            if (t > pressTick && left && standing) {
                result.standY = cat.getY();
                return result;
            }
        }
        return result;
    }

private:
    HeadlessGame harness;
    std::vector<unsigned char> ownMap;
    LEVEL_ENUM level;
    PLAYER_ITEM item;
    int framesPerTick;
    int cols = 0;
    std::vector<int> clearable;            // the only cells the item can ever empty
    std::vector<unsigned char> original;   // their tiles
    std::uint64_t worldCleared = 0;        // what the World's map shows now
    bool worldKnown = true;
    bool latchMayHold = true;   // Space or the item key went down since the last frame with no key
    // How each rocket met so far ends: (ticks, cells it clears) by its
    // position, speed and the cells cleared before it.
    std::map<std::tuple<int, int, int, int, std::uint64_t>, std::pair<int, std::uint64_t>> rocketEnds;

    std::vector<State> states;
    std::unordered_map<State, int, StateHash> index;
    std::vector<int> parent;
    std::vector<Move> how;
    std::vector<int> neverFree;   // the item move whose use never ends, or 0
    std::vector<int> edgeStart, edges;
    std::vector<Move> edgeMoves;   // the move of each edge
    std::vector<int> exitTicks;    // the fewest ticks of a move to the exit, or 0
    std::vector<Move> exitMoves;   // that move
    std::vector<bool> exitEdge, deathEdge, canExit, canDie;

    // A move of the arrows and Space is one tick; an item use, its first
    // tick and those it went on for.
    static int ticksOf(const Move& m) { return 1 + m.useTicks; }

    void appendFrames(const Move& m, std::vector<std::string>& frames) const
    {
        if (m.frames < 0) {
            frames.push_back(m.frames == -1 ? "C" : "UC");
            frames.insert(frames.end(), framesPerTick - 1 + m.useTicks * framesPerTick, "");
            return;
        }
        int code = m.frames;
        for (int f = 0; f < framesPerTick; ++f, code /= FRAME_CHOICES)
            frames.push_back(FRAME_KEYS[code % FRAME_CHOICES]);
    }

    int add(const State& s, int from, const Move& move)
    {
        auto found = index.find(s);
        if (found != index.end())
            return found->second;
        int n = static_cast<int>(states.size());
        index.emplace(s, n);
        states.push_back(s);
        parent.push_back(from);
        how.push_back(move);
        neverFree.push_back(0);
        exitEdge.push_back(false);
        deathEdge.push_back(false);
        exitTicks.push_back(0);
        exitMoves.push_back(Move{0, 0});
        return n;
    }

    State take()
    {
        Cat& cat = harness.cat();
        Map* map = harness.world().getLevel()->getMap();
        State s;
        readPose(cat, s);
        for (std::size_t i = 0; i < clearable.size(); ++i)
            if (map->getTile(LAYER_SOLID, clearable[i] % cols, clearable[i] / cols) != original[i])
                s.cleared |= std::uint64_t(1) << i;
        worldCleared = s.cleared;
        worldKnown = true;
        if (Projectile* p = cat.getProjectile()) {
            s.rocket = Rocket{p->getX(), p->getY(), p->getSpeedX(), p->getSpeedY()};
            auto key = std::make_tuple(s.rocket.x, s.rocket.y, s.rocket.sx, s.rocket.sy, s.cleared);
            auto found = rocketEnds.find(key);
            if (found == rocketEnds.end())
                found = rocketEnds.emplace(key, rocketEnd(s)).first;
            if (found->second.second != 0) {
                s.rocketTicks = found->second.first;
                s.rocketClears = found->second.second;
            } else {
                s.rocket = Rocket();
            }
        }
        return s;
    }

    // Lets the rocket of s fly out with the cat standing at the spawn, where
    // nothing ends the level: the ticks it takes and the cells it clears.
    std::pair<int, std::uint64_t> rocketEnd(State s)
    {
        s.x = s.y = s.sx = s.sy = 0;
        s.action = ACTION_IDLE;
        s.rocketTicks = 1;
        restore(s, Motion{0, 0, ACTION_IDLE});
        Level* lvl = harness.world().getLevel();
        harness.cat().setPosition(lvl->getSpawnX() * 32, lvl->getSpawnY() * 32);
        int ticks = 0;
        while (harness.cat().getProjectile() != nullptr && ticks < USE_LIMIT) {
            frameWith("");
            harness.tick();
            ++ticks;
        }
        std::uint64_t clears = 0;
        Map* map = lvl->getMap();
        for (std::size_t i = 0; i < clearable.size(); ++i)
            if (map->getTile(LAYER_SOLID, clearable[i] % cols, clearable[i] / cols) != original[i])
                clears |= std::uint64_t(1) << i;
        worldKnown = false;
        return {ticks, clears & ~s.cleared};
    }

    // One input frame with these keys down.
    void frameWith(const char* keys)
    {
        harness.frame(keys);
        latchMayHold = std::strpbrk(keys, "SC") != nullptr;
    }

    // Puts the one World back into state s, with the cat moving as m says,
    // through the game's own interface.
    void restore(const State& s, const Motion& m)
    {
        // A frame with no key down lets go of both latches; the cat it
        // touches is placed afresh below.
        if (latchMayHold)
            frameWith("");
        if (harness.world().getGameState() != WS_PLAYING || !harness.world().getLevel()) {
            harness.startLevel(level, item);
            worldCleared = 0;
            worldKnown = true;
        }
        Cat& cat = harness.cat();
        Level* lvl = harness.world().getLevel();
        if (!worldKnown || worldCleared != s.cleared) {
            Map* map = lvl->getMap();
            for (std::size_t i = 0; i < clearable.size(); ++i)
                map->setTile((s.cleared >> i & 1) ? EMPTY_TILE : original[i], LAYER_SOLID, clearable[i] % cols,
                             clearable[i] / cols);
            worldCleared = s.cleared;
            worldKnown = true;
        }
        if (cat.getAction() == m.action && cat.getLives() == 3 && facesRight(cat) == s.right) {
            // Already in the action and facing: only the box and speeds
            // change, and neither the step of the action's pictures nor its
            // tick count decides anything in a free action.
            cat.destroyProjectile();
            cat.setPosition(s.x, s.y);
            cat.setSpeed(m.sx, m.sy);
        } else {
            settle(cat);
            placeCat(cat, *lvl, s.x, s.y, m.sx, m.sy, m.action, s.right);
        }
        if (s.rocketTicks > 0)
            cat.setProjectile(MISSILE_ROCKET, s.rocket.x - s.x, s.rocket.y - s.y, s.rocket.sx, s.rocket.sy);
        if (cat.getAction() != m.action) {
            std::cerr << "levelproof: a state could not be put back (action " << m.action << ")\n";
            std::exit(2);
        }
    }

    // After input frames only, the World still holds s but for the cat's
    // speeds and action: those alone are put back, unless a jump has to be
    // taken where the cat does not stand.
    void restoreMotion(const State& s, const Motion& m)
    {
        Cat& cat = harness.cat();
        if (latchMayHold)
            frameWith("");
        if (cat.getAction() == ACTION_JUMP && m.action != ACTION_JUMP)
            cat.setAction(ACTION_LAND);
        if (cat.getAction() == ACTION_WALK && m.action == ACTION_IDLE)
            cat.setAction(ACTION_IDLE);
        if (cat.getAction() != m.action)
            cat.setAction(static_cast<CAT_ACTION>(m.action));
        if (cat.getAction() != m.action) {
            restore(s, m);
            return;
        }
        cat.setSpeed(m.sx, m.sy);
    }

    Motion motion(Cat& cat) const { return Motion{cat.getSpeedX(), cat.getSpeedY(), cat.getAction()}; }

    Outcome afterTick()
    {
        CAT_ACTION a = harness.cat().getAction();
        if (a == ACTION_DYING || a == ACTION_DEAD || harness.cat().getLives() < 3)
            return REACHES_DEATH;
        if (harness.world().getGameState() != WS_PLAYING || a == ACTION_EXIT)
            return REACHES_EXIT;
        return GOES_ON;
    }

    // Ends a move: the tick has run; records where it led.
    void land(int n, Outcome outcome, const Move& move)
    {
        if (outcome != GOES_ON) {
            // The map may have changed on the way; the next restore rewrites it.
            worldKnown = false;
            (outcome == REACHES_EXIT ? exitEdge : deathEdge)[n] = true;
            if (outcome == REACHES_EXIT && (exitTicks[n] == 0 || ticksOf(move) < exitTicks[n])) {
                exitTicks[n] = ticksOf(move);
                exitMoves[n] = move;
            }
            return;
        }
        edges.push_back(add(take(), n, move));
        edgeMoves.push_back(move);
    }

    void expand(int n)
    {
        const State s = states[n];
        const Motion start{s.sx, s.sy, s.action};

        // The frames of one tick, each frame's distinct outcomes tried once.
        std::map<Motion, int> now = {{start, 0}};
        int digit = 1;
        restore(s, start);
        for (int f = 0; f < framesPerTick; ++f, digit *= FRAME_CHOICES) {
            std::map<Motion, int> next;
            for (const auto& entry : now)
                for (int k = 0; k < FRAME_CHOICES; ++k) {
                    restoreMotion(s, entry.first);
                    frameWith(FRAME_KEYS[k]);
                    next.emplace(motion(harness.cat()), entry.second + k * digit);
                }
            now.swap(next);
        }
        for (const auto& entry : now) {
            restoreMotion(s, entry.first);
            harness.tick();
            land(n, afterTick(), Move{entry.second, 0});
            restore(s, start);
        }

        // The item, pressed in the tick's first frame and followed until the
        // cat is free again.
        for (int use = -1; use >= (item == ITEM_HOOK ? -2 : -1); --use) {
            restore(s, start);
            frameWith(use == -1 ? "C" : "UC");
            if (harness.cat().getAction() != ACTION_USE_ITEM)
                continue;   // refused: the same as no press
            for (int f = 1; f < framesPerTick; ++f)
                frameWith("");
            harness.tick();
            Outcome outcome = afterTick();
            int ticks = 0;
            while (outcome == GOES_ON && !isFree(harness.cat())) {
                if (++ticks > USE_LIMIT) {
                    neverFree[n] = use;
                    worldKnown = false;
                    break;
                }
                for (int f = 0; f < framesPerTick; ++f)
                    frameWith("");
                harness.tick();
                outcome = afterTick();
            }
            if (neverFree[n] == use)
                continue;
            land(n, outcome, Move{use, ticks});
        }
    }

    // Every state with a path of moves to a state marked in `direct`.
    std::vector<bool> markBackwards(const std::vector<bool>& direct) const
    {
        const int count = static_cast<int>(states.size());
        std::vector<int> start(count + 1, 0);
        for (int n = 0; n < count; ++n)
            for (int e = edgeStart[n]; e < edgeStart[n + 1]; ++e)
                ++start[edges[e] + 1];
        for (int n = 0; n < count; ++n)
            start[n + 1] += start[n];
        std::vector<int> from(edges.size());
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int n = 0; n < count; ++n)
            for (int e = edgeStart[n]; e < edgeStart[n + 1]; ++e)
                from[fill[edges[e]]++] = n;
        std::vector<bool> marked(direct);
        std::vector<int> queue;
        for (int n = 0; n < count; ++n)
            if (marked[n])
                queue.push_back(n);
        for (std::size_t q = 0; q < queue.size(); ++q) {
            int m = queue[q];
            for (int i = start[m]; i < start[m + 1]; ++i)
                if (!marked[from[i]]) {
                    marked[from[i]] = true;
                    queue.push_back(from[i]);
                }
        }
        return marked;
    }
};

LevelProof::LevelProof(const std::string& gameDir, LEVEL_ENUM level, PLAYER_ITEM item, int framesPerTick,
                       const std::vector<unsigned char>& ownMap)
    : search(new Search(gameDir, level, item, framesPerTick, ownMap))
{}

LevelProof::~LevelProof() = default;

void LevelProof::run()
{
    search->run();
}
std::size_t LevelProof::stateCount() const
{
    return search->stateCount();
}
std::size_t LevelProof::edgeCount() const
{
    return search->edgeCount();
}
std::size_t LevelProof::clearedSetCount() const
{
    return search->clearedSetCount();
}
bool LevelProof::spawnReachesExit() const
{
    return search->spawnReachesExit();
}
std::size_t LevelProof::exitCount() const
{
    return search->exitCount();
}
int LevelProof::firstTrap(std::string& why) const
{
    return search->firstTrap(why);
}
std::string LevelProof::describe(int n) const
{
    return search->describe(n);
}
std::string LevelProof::script(int n) const
{
    return search->script(n);
}
int LevelProof::shortestRoute(std::vector<std::string>& frames) const
{
    return search->shortestRoute(frames);
}

std::vector<LevelProof::PressWindow> LevelProof::jumpWindows(const std::vector<std::string>& routeFrames)
{
    const int SPAN = 8;
    const int LOOK = 40;   // ticks a jump may take to land
    std::vector<PressWindow> windows;
    auto hasSpace = [](const std::vector<std::string>& frames, int at) {
        return at >= 0 && at < static_cast<int>(frames.size()) && frames[at].find('S') != std::string::npos;
    };
    for (int i = 0; i < static_cast<int>(routeFrames.size()); ++i) {
        if (!hasSpace(routeFrames, i) || hasSpace(routeFrames, i - 1))
            continue;   // not a new press
        PressWindow w{i, 0, 0};
        const auto wanted = search->landing(routeFrames, i, LOOK);
        for (int dir = -1; dir <= 1; dir += 2)
            for (int d = 1; d <= SPAN; ++d) {
                const int at = i + dir * d;
                if (at < 1 || at + 1 >= static_cast<int>(routeFrames.size()))
                    break;
                std::vector<std::string> moved = routeFrames;
                std::string& from = moved[i];
                from.erase(std::remove(from.begin(), from.end(), 'S'), from.end());
                // A press beside another would not be a new press.
                if (hasSpace(moved, at - 1) || hasSpace(moved, at) || hasSpace(moved, at + 1))
                    break;
                moved[at] += "S";
                if (!(search->landing(moved, at, LOOK) == wanted))
                    break;
                (dir < 0 ? w.earliest : w.latest) = dir * d;
            }
        windows.push_back(w);
    }
    return windows;
}
