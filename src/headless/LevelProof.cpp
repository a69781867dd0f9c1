#include "headless/LevelProof.h"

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
// action, and the same ones are tried once. What a frame does to them
// depends on nothing else but them, the keys and whether the cat stands on
// ground (its box moves only in the tick), so each such step is played
// through the game once and then looked up. An item press is tried once per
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
//
// A level holds millions of states, so the search keeps little of each: the
// state packed into a few words (StateTable.h) and the states its moves lead
// to, one edge each. How a state was first reached is not kept: a
// breadth-first walk over the edges in the order they were found gives the
// same first way back, and the moves along it are found again by trying the
// moves of its states once more.
//
// The moves are played on one game per core, each in a thread of its own;
// what they find is taken in state by state in order, so the states are
// numbered, and every answer given, as by one game. Those games draw
// nothing, so their cat has no pictures: its box is the frame size, and no
// rule reads a pixel of it.
#include "desktop/Controls.h"
#include "headless/CatPose.h"
#include "headless/HeadlessGame.h"
#include "Map.h"
#include "headless/StateTable.h"
#include "Tileset.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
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
    bool operator<(const Rocket& o) const { return std::tie(x, y, sx, sy) < std::tie(o.x, o.y, o.sx, o.sy); }
};

struct State : CatPose
{
    std::uint64_t cleared = 0;   // bit i: the item's i-th clearable cell is empty
    int rocketTicks = 0;         // ticks until the rocket in flight goes; 0: none
    std::uint64_t rocketClears = 0;
    Rocket rocket;   // one rocket that ends so; not part of the state
};

// The cat between two frames of one tick: all that the keys can change.
struct Motion
{
    int sx, sy, action;
    bool operator==(const Motion& o) const { return sx == o.sx && sy == o.sy && action == o.action; }
    bool operator<(const Motion& o) const { return std::tie(sx, sy, action) < std::tie(o.sx, o.sy, o.action); }
};

// The frame steps met so far by their keys (see Player::frameStep): open
// addressing over a table small enough to stay in the processor's cache,
// asked several times for every move.
class StepTable
{
public:
    const Motion* find(std::uint32_t key) const
    {
        for (std::size_t at = slotOf(key);; at = (at + 1) & (keys.size() - 1)) {
            if (keys[at] == key + 1)
                return &values[at];
            if (keys[at] == 0)
                return nullptr;
        }
    }

    void put(std::uint32_t key, const Motion& step)
    {
        if ((used + 1) * 2 > keys.size())
            grow();
        std::size_t at = slotOf(key);
        while (keys[at] != 0)
            at = (at + 1) & (keys.size() - 1);
        keys[at] = key + 1;
        values[at] = step;
        ++used;
    }

private:
    std::vector<std::uint32_t> keys = std::vector<std::uint32_t>(1024, 0);   // key + 1; 0: free
    std::vector<Motion> values = std::vector<Motion>(1024);
    std::size_t used = 0;

    std::size_t slotOf(std::uint32_t key) const { return (key * 0x9E3779B1u >> 7) & (keys.size() - 1); }

    void grow()
    {
        std::vector<std::uint32_t> oldKeys(keys.size() * 2, 0);
        std::vector<Motion> oldValues(values.size() * 2);
        oldKeys.swap(keys);
        oldValues.swap(values);
        used = 0;
        for (std::size_t i = 0; i < oldKeys.size(); ++i)
            if (oldKeys[i] != 0)
                put(oldKeys[i] - 1, oldValues[i]);
    }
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

// A move of the arrows and Space is one tick; an item use, its first tick
// and those it went on for.
int ticksOf(const Move& m)
{
    return 1 + m.useTicks;
}

// One move tried from a state and where it led. What numbering the states
// reads of it comes first, in one cache line; the whole state only when it
// was not packed ahead.
struct Successor
{
    Move move;
    Outcome outcome;
    // Worked out by the player that found the move, from what was known
    // before its batch: the state packed and its slot hash (when its cleared
    // cells and rocket were known then), and its number (when it was).
    int known;   // the state's number, or NEW_STATE or NOT_PACKED
    PackedState packed;
    std::uint64_t hash;
    State state;   // when it goes on
};

const int NEW_STATE = -1;
const int NOT_PACKED = -2;

// Thrown where the search grows past its budget or past what it can number:
// it gives up, with no verdict.
struct TooLarge : std::runtime_error
{
    TooLarge() : std::runtime_error("the search is too large") {}
};

// An edge is the number of the state it leads to and, in its top bits, the
// ticks of its move less one; a longer item use is looked up by the edge.
const int EDGE_TICK_SHIFT = 28;
const std::uint32_t EDGE_TARGET_MASK = (std::uint32_t(1) << EDGE_TICK_SHIFT) - 1;
const int EDGE_LONG = 15;
static_assert(StateIndex::MAX_STATES <= EDGE_TARGET_MASK, "every state's number fits an edge");

// The game's buttons of a key letter, for the World's own controls.
unsigned buttonsOf(const char* keys)
{
    unsigned mask = 0;
    for (const char* c = keys; *c; ++c)
        switch (*c) {
        case 'L': mask |= 1u << BUTTON_LEFT; break;
        case 'R': mask |= 1u << BUTTON_RIGHT; break;
        case 'U': mask |= 1u << BUTTON_UP; break;
        case 'S': mask |= 1u << BUTTON_JUMP; break;
        case 'C': mask |= 1u << BUTTON_ITEM; break;
        default: break;
        }
    return mask;
}

// One game the search plays its moves on: puts a state into its World,
// tries every move from it and takes the states they lead to. Owns its
// game. A search may play on several at once, one per thread: they share
// nothing, and each answers alike for the same state.
class Player
{
public:
    Player(const std::string& gameDir, LEVEL_ENUM level, PLAYER_ITEM item, int framesPerTick,
           const std::vector<unsigned char>& ownMap)
        : harness(gameDir, ownMap, 1, false), level(level), item(item), framesPerTick(framesPerTick)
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
    ~Player() { harness.controls().playBack(false); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    int columns() const { return cols; }
    const std::vector<int>& clearableCells() const { return clearable; }
    void setUseLimit(int ticks) { useLimit = ticks; }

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
    Landing landing(const State& spawn, std::vector<std::string> frames, int press, int look)
    {
        for (std::size_t f = press + 1; f < frames.size(); ++f)
            frames[f].erase(std::remove(frames[f].begin(), frames[f].end(), 'S'), frames[f].end());
        // The spawn's state put back as for every move of the search, which
        // also sees every key up first.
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

    State take()
    {
        Cat& cat = harness.cat();
        Map* map = harness.world().getLevel()->getMap();
        State s;
        readPose(cat, s);
        if (worldKnown && map == worldMap && map->getChanges() == worldChanges) {
            s.cleared = worldCleared;   // no cell was set since the map was last seen
        } else {
            for (std::size_t i = 0; i < clearable.size(); ++i)
                if (map->getTile(LAYER_SOLID, clearable[i] % cols, clearable[i] / cols) != original[i])
                    s.cleared |= std::uint64_t(1) << i;
            seenMap(map, s.cleared);
        }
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

    // Lets the rocket of s fly out with the cat held still at the spawn,
    // where nothing ends the level (a spawn in the air would let it fall):
    // the ticks it takes and the cells it clears.
    std::pair<int, std::uint64_t> rocketEnd(State s)
    {
        s.x = s.y = s.sx = s.sy = 0;
        s.action = ACTION_IDLE;
        s.rocketTicks = 1;
        restore(s, Motion{0, 0, ACTION_IDLE});
        Level* lvl = harness.world().getLevel();
        int ticks = 0;
        while (harness.cat().getProjectile() != nullptr && ticks < USE_LIMIT) {
            harness.cat().setPosition(lvl->getSpawnX() * 32, lvl->getSpawnY() * 32);
            harness.cat().setSpeed(0, 0);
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

    // One input frame with these keys down, given to this game's own
    // controls rather than the library's key array, which every World in
    // the process shares.
    void frameWith(const char* keys)
    {
        harness.controls().playBack(true, buttonsOf(keys));
        harness.world().userInput();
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
            seenMap(harness.world().getLevel()->getMap(), 0);
        }
        Cat& cat = harness.cat();
        Level* lvl = harness.world().getLevel();
        if (!worldKnown || worldCleared != s.cleared) {
            Map* map = lvl->getMap();
            for (std::size_t i = 0; i < clearable.size(); ++i)
                map->setTile((s.cleared >> i & 1) ? EMPTY_TILE : original[i], LAYER_SOLID, clearable[i] % cols,
                             clearable[i] / cols);
            seenMap(map, s.cleared);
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
            std::fprintf(stderr, "levelproof: a state could not be put back (action %d)\n", m.action);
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

    // The cat's motion after a frame with FRAME_KEYS[k] from motion m in
    // state s. Until the tick the box stays where it is, and what the keys do
    // to the speeds and the action depends on nothing else but those and
    // whether the cat stands on ground; so each such frame is played through
    // the game once and its answer kept.
    Motion frameStep(const State& s, const Motion& m, int k, bool touching)
    {
        const std::uint32_t key = static_cast<std::uint32_t>(m.sx + 64) | static_cast<std::uint32_t>(m.sy + 64) << 7 |
                                  static_cast<std::uint32_t>(m.action) << 14 | static_cast<std::uint32_t>(k) << 18 |
                                  static_cast<std::uint32_t>(touching) << 21;
        if (const Motion* known = frameSteps.find(key))
            return *known;
        restoreMotion(s, m);
        frameWith(FRAME_KEYS[k]);
        const Motion after = motion(harness.cat());
        frameSteps.put(key, after);
        return after;
    }

    Outcome afterTick()
    {
        CAT_ACTION a = harness.cat().getAction();
        if (a == ACTION_DYING || a == ACTION_DEAD || harness.cat().getLives() < 3)
            return REACHES_DEATH;
        if (harness.world().getGameState() != WS_PLAYING || a == ACTION_EXIT)
            return REACHES_EXIT;
        return GOES_ON;
    }

    void seenMap(const Map* map, std::uint64_t cleared)
    {
        worldCleared = cleared;
        worldKnown = true;
        worldMap = map;
        worldChanges = map->getChanges();
    }

    // Ends a move: the tick has run; notes where it led.
    void noteMove(const Move& move, Outcome outcome, std::vector<Successor>& next)
    {
        Successor to{move, outcome, NOT_PACKED, PackedState(), 0, State()};
        if (outcome == GOES_ON)
            to.state = take();
        else
            worldKnown = false;   // the map may have changed on the way; the next restore rewrites it
        next.push_back(to);
    }

    // Every move from s and where it leads, in the order tried; answers the
    // item move whose use never ends, or 0.
    int expand(const State& s, std::vector<Successor>& next)
    {
        next.clear();
        int neverEnds = 0;
        const Motion start{s.sx, s.sy, s.action};

        // The frames of one tick, each frame's distinct outcomes tried once
        // (in the order of their motions, as a sorted list).
        now.assign(1, {start, 0});
        int digit = 1;
        restore(s, start);
        const bool touching = harness.cat().isTouchingGround();
        for (int f = 0; f < framesPerTick; ++f, digit *= FRAME_CHOICES) {
            after.clear();
            for (const auto& entry : now)
                for (int k = 0; k < FRAME_CHOICES; ++k) {
                    const Motion m = frameStep(s, entry.first, k, touching);
                    auto at =
                        std::lower_bound(after.begin(), after.end(), m,
                                         [](const std::pair<Motion, int>& a, const Motion& b) { return a.first < b; });
                    if (at == after.end() || !(at->first == m))
                        after.insert(at, {m, entry.second + k * digit});
                }
            now.swap(after);
        }
        for (const auto& entry : now) {
            restoreMotion(s, entry.first);
            harness.tick();
            noteMove(Move{entry.second, 0}, afterTick(), next);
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
            bool ends = true;
            while (outcome == GOES_ON && !isFree(harness.cat())) {
                if (++ticks > useLimit) {
                    neverEnds = use;
                    worldKnown = false;
                    ends = false;
                    break;
                }
                for (int f = 0; f < framesPerTick; ++f)
                    frameWith("");
                harness.tick();
                outcome = afterTick();
            }
            if (ends)
                noteMove(Move{use, ticks}, outcome, next);
        }
        return neverEnds;
    }

private:
    HeadlessGame harness;
    LEVEL_ENUM level;
    PLAYER_ITEM item;
    int framesPerTick;
    int useLimit = USE_LIMIT;   // ticks after which a use is taken never to end
    int cols = 0;
    std::vector<int> clearable;            // the only cells the item can ever empty
    std::vector<unsigned char> original;   // their tiles
    // What the World's map shows now (when worldKnown): the cells cleared,
    // and which map and how many changes of it that was seen at.
    std::uint64_t worldCleared = 0;
    bool worldKnown = false;
    const Map* worldMap = nullptr;
    unsigned long worldChanges = 0;
    bool latchMayHold = true;   // Space or the item key went down since the last frame with no key
    // How each rocket met so far ends: (ticks, cells it clears) by its
    // position, speed and the cells cleared before it.
    std::map<std::tuple<int, int, int, int, std::uint64_t>, std::pair<int, std::uint64_t>> rocketEnds;
    StepTable frameSteps;   // see frameStep
    // The distinct motions after each frame of a tick and how they were
    // reached (kept between states for their room).
    std::vector<std::pair<Motion, int>> now, after;
};

// Lets the other core have the memory bus for a moment while spinning.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Waits until done() holds: spins first, since the rounds of a search are
// short and waking a sleeping thread costs more than most of them, then
// sleeps on `cv` (whose changes are made under `lock`).
template <typename Done> void await(std::mutex& lock, std::condition_variable& cv, Done done)
{
    for (int spin = 0; spin < 20000; ++spin) {
        if (done())
            return;
        relax();
    }
    std::unique_lock<std::mutex> hold(lock);
    cv.wait(hold, done);
}

// Threads that play their share of each batch beside the caller's, kept for
// the whole search: a thread started for every batch cost more than the
// smaller batches' work.
class Crew
{
public:
    // Starts `helpers` threads.
    explicit Crew(std::size_t helpers)
    {
        for (std::size_t p = 1; p <= helpers; ++p)
            threads.emplace_back(&Crew::serve, this, p);
    }

    ~Crew()
    {
        quitting = true;
        startRound();
        for (std::thread& t : threads)
            t.join();
    }

    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    std::size_t size() const { return threads.size() + 1; }

    // Runs the job once on every thread, job(p) on helper p and job(0) on
    // the caller's, and returns when all have finished.
    // What a job throws on any thread (the memory running out) is thrown
    // here, once every thread has finished the round.
    void runAll(const std::function<void(std::size_t)>& job)
    {
        current = &job;
        unfinished = threads.size();
        failure = nullptr;
        startRound();
        run(0);
        await(lock, finished, [this] { return unfinished.load() == 0; });
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    const std::function<void(std::size_t)>* current = nullptr;   // the round's job
    std::mutex lock;
    std::condition_variable wake, finished;
    std::atomic<unsigned> round{0};
    std::atomic<std::size_t> unfinished{0};
    std::atomic<bool> quitting{false};
    std::exception_ptr failure;   // the round's first, under lock
    std::vector<std::thread> threads;

    void run(std::size_t p)
    {
        try {
            (*current)(p);
        } catch (...) {
            std::lock_guard<std::mutex> hold(lock);
            if (!failure)
                failure = std::current_exception();
        }
    }

    void startRound()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            ++round;
        }
        wake.notify_all();
    }

    void serve(std::size_t p)
    {
        for (unsigned seen = 0;;) {
            await(lock, wake, [&] { return round.load() != seen; });
            // No round starts before this one's job is done here.
            seen = round;
            if (quitting)
                return;
            run(p);
            if (--unfinished == 0) {
                std::lock_guard<std::mutex> hold(lock);
                finished.notify_one();
            }
        }
    }
};

}   // namespace

class LevelProof::Search
{
public:
    Search(const std::string& gameDir, LEVEL_ENUM level, PLAYER_ITEM item, int framesPerTick,
           const std::vector<unsigned char>& ownMap, int threads)
        : item(item), framesPerTick(framesPerTick)
    {
        // Made one after another: each game takes the data folder while it
        // lives, and gives back the one it found when it ends.
        for (int t = 0; t < std::max(1, threads); ++t)
            players.emplace_back(new Player(gameDir, level, item, framesPerTick, ownMap));
        cols = players[0]->columns();
        clearable = players[0]->clearableCells();
    }

    ~Search()
    {
        if (marking.joinable())
            marking.join();
        // The last made ends first, so that the data folder is left as found.
        while (!players.empty())
            players.pop_back();
    }

    void setBudget(const LevelProof::Budget& b) { budget = b; }
    void setUseLimit(int ticks)
    {
        for (const std::unique_ptr<Player>& player : players)
            player->setUseLimit(ticks);
    }
    bool gaveUp() const { return spent; }
    bool finished() const { return complete; }

    // Visits everything reachable from the spawn, then marks backwards;
    // false when stop was set on the way or the budget was spent (the
    // memory running out spends it too).
    bool run(const std::atomic<bool>* stop)
    {
        spent = false;
        try {
            complete = visit(stop);
        } catch (const TooLarge&) {
            spent = true;
        } catch (const std::bad_alloc&) {
            spent = true;
        }
        return complete;
    }

    // The memory the search's tables hold, with what the marks and the
    // routes will take once it ends, as far as it is worth counting.
    std::size_t heldBytes() const
    {
        const std::size_t n = states.size();
        const std::size_t NODE = 64;   // a node of a map, near enough
        return states.bytes() + index.bytesFor(n) + edges.bytes() + edgeStart.bytes() + n / 4 +
               setPairs.size() * (sizeof(setPairs[0]) + NODE) + rockets.size() * (sizeof(Rocket) + NODE) +
               (longEdgeTicks.size() + exits.size() + neverFree.size()) * NODE + n * 3 * sizeof(std::uint32_t);
    }

    bool overBudget(std::chrono::steady_clock::time_point began) const
    {
        if (budget.bytes > 0 && heldBytes() > budget.bytes)
            return true;
        return budget.seconds > 0 &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() > budget.seconds;
    }

    bool visit(const std::atomic<bool>* stop)
    {
        const auto began = std::chrono::steady_clock::now();
        fresh.clear(1);
        addUnpacked(players[0]->take());
        index.makeRoom(1);
        std::vector<std::uint32_t> left;
        index.placePart(states, 0, 1, 0, 1, left);
        index.addPlaced(1);
        edgeStart.push_back(0);
        // The states are expanded a batch at a time, the batch shared out
        // among the players, and what they found is taken in state by state
        // in order: the states are numbered as one player alone would.
        const std::size_t BATCH = 4096;
        std::vector<std::vector<Successor>> next(BATCH);
        std::vector<int> never(BATCH);
        std::size_t done = 0, count = 0;
        // Each player also looks up the states its moves reached among those
        // known before the batch, which nothing changes meanwhile, so that
        // only the new ones are left to number in order. The index is far
        // larger than the caches: a slot is asked for as soon as its hash is
        // known, its state once the slot is at hand, and both are read only
        // once the whole run of states has been played. Each player takes
        // runs of states from its own share of the batch, whose records stay
        // in its own cache from one batch to the next, and then from the
        // others' shares: a fixed share alone left one waiting on the other,
        // as the states differ in their cost.
        const std::size_t RUN = 32;
        struct alignas(64) Cursor
        {
            std::atomic<std::size_t> next{0};   // the first state of the share not yet taken
        };
        std::unique_ptr<Cursor[]> cursors(new Cursor[players.size()]);
        std::size_t share = 0;
        auto expandRun = [&](std::size_t p, std::size_t first, std::size_t last) {
            for (std::size_t i = first; i < last; ++i) {
                never[i] = players[p]->expand(unpack(static_cast<int>(done + i)), next[i]);
                for (Successor& to : next[i])
                    if (to.outcome == GOES_ON && packKnown(to.state, to.packed)) {
                        to.hash = StateIndex::hash(to.packed);
                        to.known = NEW_STATE;
                        index.prefetch(to.hash);
                    }
            }
            for (std::size_t i = first; i < last; ++i)
                for (const Successor& to : next[i])
                    if (to.known == NEW_STATE)
                        index.prefetchState(to.hash, states);
            for (std::size_t i = first; i < last; ++i)
                for (Successor& to : next[i])
                    if (to.known == NEW_STATE)
                        to.known = index.find(to.packed, to.hash, states);
        };
        auto expandShare = [&](std::size_t p) {
            for (std::size_t k = 0; k < players.size(); ++k) {
                const std::size_t owner = (p + k) % players.size();
                const std::size_t end = std::min(count, (owner + 1) * share);
                for (;;) {
                    const std::size_t first = cursors[owner].next.fetch_add(RUN, std::memory_order_relaxed);
                    if (first >= end)
                        break;
                    expandRun(p, first, std::min(end, first + RUN));
                }
            }
        };
        const std::function<void(std::size_t)> expandJob = expandShare;
        Crew crew(players.size() - 1);
        while (done < states.size()) {
            if (stop && stop->load(std::memory_order_relaxed))
                return false;
            if (overBudget(began))
                throw TooLarge();
            count = std::min(states.size() - done, BATCH);
            share = (count + players.size() - 1) / players.size();
            for (std::size_t p = 0; p < players.size(); ++p)
                cursors[p].next = p * share;
            crew.runAll(expandJob);
            // The states first met in this batch are numbered in order
            // against a small table of their own, which stays in the cache,
            // and only then placed in the index, which is far larger.
            batchFirst = states.size();
            std::size_t moves = 0;
            for (std::size_t i = 0; i < count; ++i)
                moves += next[i].size();
            fresh.clear(moves);
            // What the other players found is in their caches: the moves of
            // states further ahead are asked for first.
            const std::size_t AHEAD = 16;
            for (std::size_t i = 0; i < count; ++i) {
                if (i + AHEAD < count)
                    for (const Successor& to : next[i + AHEAD])
                        __builtin_prefetch(&to);
                const int n = static_cast<int>(done + i);
                if (never[i] != 0)
                    neverFree[n] = never[i];
                for (const Successor& to : next[i])
                    land(n, to);
                edgeStart.push_back(static_cast<std::uint32_t>(edges.size()));
            }
            place(crew, batchFirst);
            done += count;
        }
        index.release();
        // The marks are needed only for the traps: with a core to spare they
        // are made beside whatever the caller asks first (the route).
        if (players.size() > 1)
            marking = std::thread(&Search::mark, this);
        else
            mark();
        return true;
    }

    std::size_t stateCount() const { return states.size(); }
    std::size_t edgeCount() const { return allEdges; }
    std::size_t clearedSetCount() const
    {
        std::vector<bool> used(setPairs.size(), false);
        for (std::size_t n = 0; n < states.size(); ++n)
            used[states[n].sets] = true;
        std::vector<std::uint64_t> sets;
        for (std::size_t p = 0; p < setPairs.size(); ++p)
            if (used[p])
                sets.push_back(setPairs[p].first);
        std::sort(sets.begin(), sets.end());
        return std::unique(sets.begin(), sets.end()) - sets.begin();
    }
    // Every state was reached from the spawn, so the spawn reaches the exit
    // when any state does.
    bool spawnReachesExit() const { return !exits.empty(); }
    std::size_t exitCount() const
    {
        awaitMarks();
        return std::count(canExit.begin(), canExit.end(), true);
    }

    // The first trap found (states are numbered in the order they were
    // first reached, so this is one nearest the spawn), or -1.
    int firstTrap(std::string& why) const
    {
        awaitMarks();
        for (std::size_t n = 0; n < states.size(); ++n) {
            if (neverFree.count(static_cast<int>(n)) != 0) {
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
        const State s = unpack(n);
        using std::to_string;
        std::string out = "x " + to_string(s.x) + " y " + to_string(s.y) + " (cell " + to_string((s.x + 16) / 32) +
                          "," + to_string((s.y + 16) / 32) + ") speed " + to_string(s.sx) + "," + to_string(s.sy) +
                          " action " + to_string(s.action) + (s.right ? " facing right" : " facing left");
        for (std::size_t i = 0; i < clearable.size(); ++i)
            if (s.cleared >> i & 1)
                out += ", cell " + to_string(clearable[i] % cols) + "," + to_string(clearable[i] / cols) + " cleared";
        if (s.rocketTicks > 0)
            out += ", a rocket in flight for " + to_string(s.rocketTicks) + " more ticks";
        return out;
    }

    // The keys from the spawn to state n, then those of an item use that
    // never ends; one line per run of frames with the same keys. The route
    // is the one the search first reached n by: a breadth-first walk over
    // the edges in the order they were found meets every state from the
    // same state, and that state's moves are tried again to find the move.
    std::string script(int n)
    {
        const int NONE = -1;
        std::vector<int> parent(states.size(), NONE);
        std::vector<int> queue{0};
        parent[0] = 0;
        for (std::size_t q = 0; q < queue.size() && parent[n] == NONE; ++q) {
            const int p = queue[q];
            for (std::uint32_t e = edgeStart[p]; e < edgeStart[p + 1]; ++e) {
                const int m = static_cast<int>(edges[e] & EDGE_TARGET_MASK);
                if (parent[m] == NONE) {
                    parent[m] = p;
                    queue.push_back(m);
                }
            }
        }
        std::vector<int> chain;
        for (int m = n; m > 0; m = parent[m])
            chain.push_back(m);
        std::reverse(chain.begin(), chain.end());
        std::vector<std::string> frames;
        for (int m : chain)
            appendFrames(moveBetween(parent[m], m, -1), frames);
        auto never = neverFree.find(n);
        if (never != neverFree.end())
            appendFrames(Move{never->second, 0}, frames);
        return keyRuns(frames);
    }

    Player::Landing landing(const std::vector<std::string>& frames, int press, int look)
    {
        return players[0]->landing(unpack(0), frames, press, look);
    }

    // The fewest ticks from the spawn to the exit, and the input frames of
    // that route; -1 when the exit cannot be reached.
    int shortestRoute(std::vector<std::string>& frames)
    {
        const int count = static_cast<int>(states.size());
        const int NONE = -1;
        std::vector<int> dist(count, NONE), from(count, NONE);
        // A move takes a few ticks, so the states waiting are kept by their
        // ticks from the spawn, a list for each; no move takes none, so a
        // list is whole before it is taken, and it is taken in the order of
        // the states' numbers, as a queue by (ticks, state) would give them.
        std::vector<std::vector<int>> waiting(1, std::vector<int>{0});
        dist[0] = 0;
        int best = NONE, bestState = NONE;
        for (int ticks = 0; ticks < static_cast<int>(waiting.size()); ++ticks) {
            if (best != NONE && ticks >= best)
                break;
            std::vector<int> now;
            now.swap(waiting[ticks]);
            std::sort(now.begin(), now.end());
            now.erase(std::unique(now.begin(), now.end()), now.end());
            for (const int n : now) {
                if (dist[n] != ticks)
                    continue;
                auto exit = exits.find(n);
                if (exit != exits.end() && (best == NONE || ticks + ticksOf(exit->second) < best)) {
                    best = ticks + ticksOf(exit->second);
                    bestState = n;
                }
                for (std::uint32_t e = edgeStart[n]; e < edgeStart[n + 1]; ++e) {
                    const int m = static_cast<int>(edges[e] & EDGE_TARGET_MASK);
                    const int d = ticks + edgeTicks(e);
                    if (dist[m] == NONE || d < dist[m]) {
                        dist[m] = d;
                        from[m] = n;
                        if (d >= static_cast<int>(waiting.size()))
                            waiting.resize(d + 1);
                        waiting[d].push_back(m);
                    }
                }
            }
        }
        frames.clear();
        if (best == NONE)
            return NONE;
        std::vector<Move> moves{exits.at(bestState)};
        for (int m = bestState; m > 0; m = from[m])
            moves.push_back(moveBetween(from[m], m, dist[m] - dist[from[m]]));
        std::reverse(moves.begin(), moves.end());
        for (const Move& m : moves)
            appendFrames(m, frames);
        return best;
    }

private:
    std::vector<std::unique_ptr<Player>> players;
    LevelProof::Budget budget;
    bool spent = false;      // the last run gave up: its budget was spent
    bool complete = false;   // the last run visited everything and marked
    PLAYER_ITEM item;
    int framesPerTick;
    int cols = 0;
    std::vector<int> clearable;   // the only cells the item can ever empty

    // Every pair (cells cleared, cells the rocket in flight will clear) met,
    // by the number the packed states hold.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> setPairs;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint32_t> setPairNumber;

    BlockArray<PackedState> states;
    // The states first met in the batch being numbered: from batchFirst on,
    // not yet in the index.
    std::size_t batchFirst = 0;
    BatchIndex fresh;
    // Every rocket in flight kept with a state, by the number the packed
    // states hold (0: none); many states share one.
    std::vector<Rocket> rockets{Rocket()};
    std::map<Rocket, std::uint32_t> rocketNumber;
    StateIndex index;
    // The moves from state n are edges[edgeStart[n]] to edges[edgeStart[n + 1]]
    // (one per state reached, with the fewest ticks), in the order found.
    BlockArray<std::uint32_t> edgeStart, edges;
    std::unordered_map<std::size_t, int> longEdgeTicks;
    std::size_t allEdges = 0;       // moves that lead to a state, one per move
    std::map<int, int> neverFree;   // the item move whose use never ends, by state
    std::map<int, Move> exits;      // the move with the fewest ticks to the exit, by state
    std::vector<bool> exitEdge, deathEdge, canExit, canDie;
    // Makes canExit and canDie beside the caller when there are cores for
    // both; what went wrong there is thrown to whoever asks for them.
    mutable std::thread marking;
    std::exception_ptr markingFailed;

    void mark()
    {
        try {
            markBackwards();
        } catch (...) {
            markingFailed = std::current_exception();
        }
        std::vector<bool>().swap(exitEdge);
        std::vector<bool>().swap(deathEdge);
    }

    void awaitMarks() const
    {
        if (marking.joinable())
            marking.join();
        if (markingFailed)
            std::rethrow_exception(markingFailed);
    }

    int edgeTicks(std::size_t e) const
    {
        const int code = static_cast<int>(edges[e] >> EDGE_TICK_SHIFT);
        return code == EDGE_LONG ? longEdgeTicks.at(e) : code + 1;
    }

    void setEdge(std::size_t e, int target, int ticks)
    {
        const int code = ticks - 1 < EDGE_LONG ? ticks - 1 : EDGE_LONG;
        edges[e] = static_cast<std::uint32_t>(target) | static_cast<std::uint32_t>(code) << EDGE_TICK_SHIFT;
        if (code == EDGE_LONG)
            longEdgeTicks[e] = ticks;
    }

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

    static std::uint32_t packedBox(const State& s)
    {
        return static_cast<std::uint32_t>(s.x + 32768) | static_cast<std::uint32_t>(s.y + 32768) << 16;
    }
    static std::uint32_t packedMotion(const State& s)
    {
        return static_cast<std::uint32_t>(s.sx + 64) | static_cast<std::uint32_t>(s.sy + 64) << 7 |
               static_cast<std::uint32_t>(s.action) << 14 | static_cast<std::uint32_t>(s.right) << 18 |
               static_cast<std::uint32_t>(s.rocketTicks) << 19;
    }

    PackedState pack(const State& s)
    {
        if (s.x < -32768 || s.x > 32767 || s.y < -32768 || s.y > 32767 || s.sx < -64 || s.sx > 63 || s.sy < -64 ||
            s.sy > 63 || s.rocketTicks > USE_LIMIT)
            throw std::runtime_error("a state out of the search's range");
        const auto pair = std::make_pair(s.cleared, s.rocketClears);
        auto found = setPairNumber.find(pair);
        if (found == setPairNumber.end()) {
            found = setPairNumber.emplace(pair, static_cast<std::uint32_t>(setPairs.size())).first;
            setPairs.push_back(pair);
        }
        PackedState p;
        p.box = packedBox(s);
        p.motion = packedMotion(s);
        p.sets = found->second;
        p.rocket = 0;
        if (s.rocketTicks > 0) {
            auto known = rocketNumber.find(s.rocket);
            if (known == rocketNumber.end()) {
                known = rocketNumber.emplace(s.rocket, static_cast<std::uint32_t>(rockets.size())).first;
                rockets.push_back(s.rocket);
            }
            p.rocket = known->second;
        }
        return p;
    }

    // Packs s as pack does from what is known already, reading only;
    // false when that is not enough (a new pair of cleared cells or a new
    // rocket, or a state out of range), and pack must do it.
    bool packKnown(const State& s, PackedState& p) const
    {
        if (s.x < -32768 || s.x > 32767 || s.y < -32768 || s.y > 32767 || s.sx < -64 || s.sx > 63 || s.sy < -64 ||
            s.sy > 63 || s.rocketTicks > USE_LIMIT)
            return false;
        const auto pair = setPairNumber.find(std::make_pair(s.cleared, s.rocketClears));
        if (pair == setPairNumber.end())
            return false;
        p.rocket = 0;
        if (s.rocketTicks > 0) {
            const auto known = rocketNumber.find(s.rocket);
            if (known == rocketNumber.end())
                return false;
            p.rocket = known->second;
        }
        p.box = packedBox(s);
        p.motion = packedMotion(s);
        p.sets = pair->second;
        return true;
    }

    State unpack(int n) const
    {
        const PackedState& p = states[n];
        State s;
        s.x = static_cast<int>(p.box & 0xFFFF) - 32768;
        s.y = static_cast<int>(p.box >> 16) - 32768;
        s.sx = static_cast<int>(p.motion & 127) - 64;
        s.sy = static_cast<int>(p.motion >> 7 & 127) - 64;
        s.action = static_cast<int>(p.motion >> 14 & 15);
        s.right = (p.motion >> 18 & 1) != 0;
        s.rocketTicks = static_cast<int>(p.motion >> 19);
        s.cleared = setPairs[p.sets].first;
        s.rocketClears = setPairs[p.sets].second;
        s.rocket = rockets[p.rocket];
        return s;
    }

    // Places the states first met in this batch in the index, and when it
    // has to grow first, every state: each of the crew's threads places
    // those whose slots lie in its part of the index.
    void place(Crew& crew, std::size_t firstNew)
    {
        const std::size_t first = index.makeRoom(states.size() - firstNew) ? 0 : firstNew;
        const std::size_t count = states.size() - first;
        std::vector<std::vector<std::uint32_t>> left(crew.size());
        crew.runAll([&](std::size_t p) { index.placePart(states, first, states.size(), p, crew.size(), left[p]); });
        for (const std::vector<std::uint32_t>& some : left)
            index.placeLeft(states, some);
        index.addPlaced(count);
    }

    // The number of p (of hash h), known to be none of the states numbered
    // before this batch: one met earlier in the batch, or the next.
    int addFresh(const PackedState& p, std::uint64_t h)
    {
        const int found = fresh.findOrPlace(p, h, states, batchFirst);
        if (found >= 0)
            return found;
        const int n = static_cast<int>(states.size());
        if (static_cast<std::uint32_t>(n) >= StateIndex::MAX_STATES)
            throw TooLarge();
        states.push_back(p);
        exitEdge.push_back(false);
        deathEdge.push_back(false);
        return n;
    }

    // The number of a state its player could not pack ahead (its cleared
    // cells or its rocket new to the batch), adding it when new. A new rocket
    // is no new state: the rocket is not part of what a state is.
    int addUnpacked(const State& s)
    {
        const PackedState p = pack(s);
        const std::uint64_t h = StateIndex::hash(p);
        const int known = index.find(p, h, states);
        return known >= 0 ? known : addFresh(p, h);
    }

    // Records where a move from state n led.
    void land(int n, const Successor& to)
    {
        if (to.outcome != GOES_ON) {
            (to.outcome == REACHES_EXIT ? exitEdge : deathEdge)[n] = true;
            if (to.outcome == REACHES_EXIT) {
                auto exit = exits.find(n);
                if (exit == exits.end() || ticksOf(to.move) < ticksOf(exit->second))
                    exits[n] = to.move;
            }
            return;
        }
        ++allEdges;
        const int m = to.known >= 0           ? to.known
                      : to.known == NEW_STATE ? addFresh(to.packed, to.hash)
                                              : addUnpacked(to.state);
        const int ticks = ticksOf(to.move);
        for (std::size_t e = edgeStart[n]; e < edges.size(); ++e)
            if (static_cast<int>(edges[e] & EDGE_TARGET_MASK) == m) {
                if (ticks < edgeTicks(e))
                    setEdge(e, m, ticks);
                return;
            }
        edges.push_back(0);
        setEdge(edges.size() - 1, m, ticks);
    }

    // The first move from state n to state m that takes `ticks` ticks (any
    // number when -1), as the search tried them.
    Move moveBetween(int n, int m, int ticks)
    {
        std::vector<Successor> next;
        players[0]->expand(unpack(n), next);
        const PackedState want = states[m];
        for (const Successor& to : next)
            if (to.outcome == GOES_ON && (ticks < 0 || ticksOf(to.move) == ticks) && pack(to.state) == want)
                return to.move;
        std::fputs("levelproof: a move could not be found again\n", stderr);
        std::exit(2);
    }

    // Marks the states from which the exit can be reached and those from
    // which a death can, in one depth-first walk over the moves (Tarjan's
    // strongly connected components): a component is finished only after
    // every component it leads to, so whatever it can reach is known by
    // then. The edges are never turned round, which would take as much
    // memory again as they do.
    void markBackwards()
    {
        const std::uint32_t count = static_cast<std::uint32_t>(states.size());
        const std::uint32_t UNSEEN = ~std::uint32_t(0);
        // Read at random, like the index: in huge pages where there are.
        LargeArray<std::uint32_t> order(count), low(count);
        std::memset(&order[0], 0xFF, count * sizeof(std::uint32_t));   // every state UNSEEN
        std::vector<bool> open(count, false);
        std::vector<std::uint32_t> stack;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> walk;   // state, its next edge
        canExit.assign(count, false);
        canDie.assign(count, false);
        std::uint32_t counter = 0;
        auto enter = [&](std::uint32_t v) {
            order[v] = low[v] = counter++;
            stack.push_back(v);
            open[v] = true;
            walk.push_back({v, edgeStart[v]});
        };
        for (std::uint32_t root = 0; root < count; ++root) {
            if (order[root] != UNSEEN)
                continue;
            enter(root);
            while (!walk.empty()) {
                const std::uint32_t v = walk.back().first;
                const std::uint32_t e = walk.back().second;
                if (e < edgeStart[v + 1]) {
                    ++walk.back().second;
                    const std::uint32_t w = edges[e] & EDGE_TARGET_MASK;
                    if (order[w] == UNSEEN)
                        enter(w);
                    else if (open[w])
                        low[v] = std::min(low[v], order[w]);
                    continue;
                }
                walk.pop_back();
                if (!walk.empty())
                    low[walk.back().first] = std::min(low[walk.back().first], low[v]);
                if (low[v] != order[v])
                    continue;
                // v heads a finished component: the states above it on the
                // stack. Moves out of it lead to finished components only.
                std::size_t first = stack.size();
                do
                    --first;
                while (stack[first] != v);
                bool exit = false, death = false;
                for (std::size_t i = first; i < stack.size(); ++i) {
                    const std::uint32_t n = stack[i];
                    exit = exit || exitEdge[n];
                    death = death || deathEdge[n];
                    for (std::uint32_t f = edgeStart[n]; f < edgeStart[n + 1]; ++f) {
                        const std::uint32_t w = edges[f] & EDGE_TARGET_MASK;
                        if (!open[w]) {
                            exit = exit || canExit[w];
                            death = death || canDie[w];
                        }
                    }
                }
                for (std::size_t i = first; i < stack.size(); ++i) {
                    open[stack[i]] = false;
                    canExit[stack[i]] = exit;
                    canDie[stack[i]] = death;
                }
                stack.resize(first);
            }
        }
    }
};

LevelProof::LevelProof(const std::string& gameDir, LEVEL_ENUM level, PLAYER_ITEM item, int framesPerTick,
                       const std::vector<unsigned char>& ownMap, int threads)
    : search(new Search(gameDir, level, item, framesPerTick, ownMap,
                        threads > 0 ? threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()))))
{}

LevelProof::~LevelProof() = default;

// The answers of a search that did not finish would be verdicts it never
// reached: asking for one is a fault of the caller.
namespace {
void requireFinished(bool finished)
{
    if (!finished)
        throw std::logic_error("the level proof was asked for a verdict it did not reach");
}
}

void LevelProof::setBudget(const Budget& budget)
{
    search->setBudget(budget);
}
void LevelProof::setUseLimit(int ticks)
{
    search->setUseLimit(ticks);
}
bool LevelProof::run()
{
    return search->run(nullptr);
}
bool LevelProof::run(const std::atomic<bool>& stop)
{
    return search->run(&stop);
}
bool LevelProof::gaveUp() const
{
    return search->gaveUp();
}
std::string LevelProof::gaveUpWords() const
{
    return "not proven: the search is too large (" + std::to_string(stateCount()) + " states)";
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
    requireFinished(search->finished());
    return search->spawnReachesExit();
}
std::size_t LevelProof::exitCount() const
{
    requireFinished(search->finished());
    return search->exitCount();
}
int LevelProof::firstTrap(std::string& why) const
{
    requireFinished(search->finished());
    return search->firstTrap(why);
}
std::string LevelProof::describe(int n) const
{
    return search->describe(n);
}
std::string LevelProof::script(int n) const
{
    requireFinished(search->finished());
    return search->script(n);
}
int LevelProof::shortestRoute(std::vector<std::string>& frames) const
{
    requireFinished(search->finished());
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
