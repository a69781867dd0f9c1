// levelsearch: finds an input script that takes the cat from a level's spawn to
// its exit with a given item, over the real game logic, and prints it in the
// replay format of tests/replays.
//
//   levelsearch GAME_DIR LEVEL ITEM [BEAM]        > tests/replays/lLEVEL-ITEM.txt
//   levelsearch GAME_DIR LEVEL ITEM --trace SCRIPT   the cat's state tick by tick
//   levelsearch GAME_DIR LEVEL ITEM --slack SCRIPT   how early or late each press may come
//   levelsearch GAME_DIR LEVEL ITEM --from SCRIPT    a route that begins with SCRIPT
//
// LEVEL is 1..3 for a built-in level or a level source (FILE.txt), compiled
// as `pounce --level` does.
//
// With --frames K first, the keys of each tick are read K times before it, as
// the game's loop does on a display that shows K frames to a tick (3 at 60 Hz):
// a held arrow then gives its walking impulse K times a tick.
//
// GAME_DIR holds the res folder (the build folder), ITEM is
// shovel, rocket or hook, BEAM the number of states kept per tick (default 300).
//
// The World cannot be copied, so the search keeps a small snapshot of what the
// game logic depends on between two inputs (the cat's box, speeds, action and
// facing, a rocket in flight, the cells blown or dug away) and puts one World
// back into a snapshot through the public interface before trying each macro
// from it. Snapshots are taken only where nothing else is hidden: the cat idle,
// walking or jumping (whose tick counts matter to nothing), no hook in flight,
// and both key latches released. The states of one tick are ranked by their
// distance to the exit over the grid, and the best BEAM of them go on; the
// first macro to reach the exit ends the search, so the script is close to the
// shortest the macros allow. The script found is replayed from scratch before
// it is printed, so a snapshot that missed something shows as a refusal.
#include "Cat.h"
#include "headless/CatPose.h"
#include "records/ItemNames.h"
#include "Map.h"
#include "headless/PlayHarness.h"
#include "Tileset.h"
#include "levels/LevelSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const int MAX_TICKS = 3000;
int framesPerTick = 1;               // --frames
std::vector<unsigned char> ownMap;   // the level file's map, when LEVEL names a file
const int SETTLE_LIMIT = 80;         // ticks an item use may take before it counts as stuck
const int GATE_COST = 4;             // extra grid steps for a cell the item must clear first

struct Macro
{
    std::vector<std::string> ticks;
    bool settles;   // an item use: goes on with no key until the cat is free again
};

std::vector<Macro> macrosFor(PLAYER_ITEM item)
{
    std::vector<Macro> m = {
        {{"R"}, false},    {{"L"}, false},       {{""}, false},        {{"R", "R"}, false}, {{"L", "L"}, false},
        {{"", ""}, false}, {{"RS", "R"}, false}, {{"LS", "L"}, false}, {{"S", ""}, false},  {{"C"}, true},
    };
    if (item == ITEM_HOOK)
        m.push_back({{"UC"}, true});
    return m;
}

struct Snapshot : CatPose
{
    bool rocket = false;
    int rx = 0, ry = 0, rsx = 0, rsy = 0;
    std::vector<int> cleared;   // solid cells emptied so far, as cell indices

    bool operator<(const Snapshot& o) const
    {
        return std::tie(x, y, sx, sy, action, right, rocket, rx, ry, rsx, rsy, cleared) <
               std::tie(o.x, o.y, o.sx, o.sy, o.action, o.right, o.rocket, o.rx, o.ry, o.rsx, o.rsy, o.cleared);
    }
};

struct Node
{
    Snapshot state;
    int parent;
    int macro;
    int ticks;
    int settleTicks;   // how long an item macro ran, to write it out
};

class Search
{
public:
    Search(const std::string& gameDir, LEVEL_ENUM level, PLAYER_ITEM item, int beam)
        : harness(gameDir, 1, ownMap), level(level), item(item), beam(beam), macros(macrosFor(item))
    {
        harness.setFramesPerTick(framesPerTick);
        harness.startLevel(level, item);
        start();
    }

    // The search begins where the prefix leaves the cat; the prefix must end
    // with the cat free again.
    Search(const std::string& gameDir, LEVEL_ENUM level, PLAYER_ITEM item, int beam, const InputScript& prefix)
        : harness(gameDir, 1, ownMap), level(level), item(item), beam(beam), macros(macrosFor(item))
    {
        harness.setFramesPerTick(framesPerTick);
        harness.startLevel(level, item);
        Map* map = harness.world().getLevel()->getMap();
        for (int r = 0; r < map->getMapRows(); ++r)
            for (int c = 0; c < map->getMapCols(); ++c)
                original.push_back(map->getTile(LAYER_SOLID, c, r));
        harness.play(prefix);
        start();
    }

private:
    void start()
    {
        Map* map = harness.world().getLevel()->getMap();
        cols = map->getMapCols();
        rows = map->getMapRows();
        tileW = map->getTileset()->getTileW();
        tileH = map->getTileset()->getTileH();
        if (original.empty())
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    original.push_back(map->getTile(LAYER_SOLID, c, r));
        buildDistances(map);
    }

public:
    // The script found, or an empty string.
    std::string run()
    {
        Node start;
        start.state = take();
        start.parent = -1;
        start.macro = -1;
        start.ticks = 0;
        start.settleTicks = 0;
        nodes.push_back(start);
        seen.insert(start.state);
        std::map<int, std::vector<int>> buckets;
        buckets[0].push_back(0);

        while (!buckets.empty()) {
            auto first = buckets.begin();
            int now = first->first;
            std::vector<int> open = first->second;
            buckets.erase(first);
            if (now > MAX_TICKS)
                break;
            std::sort(open.begin(), open.end(),
                      [this](int a, int b) { return score(nodes[a].state) < score(nodes[b].state); });
            if (static_cast<int>(open.size()) > beam)
                open.resize(beam);
            if (now % 50 == 0)
                std::cerr << "tick " << now << ": " << open.size() << " states, best distance "
                          << score(nodes[open[0]].state) << "\n";
            for (int n : open)
                for (int m = 0; m < static_cast<int>(macros.size()); ++m) {
                    int result = expand(n, m);
                    if (result == EXIT_REACHED)
                        return script(static_cast<int>(nodes.size()) - 1);
                    if (result >= 0)
                        buckets[nodes[result].ticks].push_back(result);
                }
        }
        return std::string();
    }

private:
    static constexpr int EXIT_REACHED = -2;
    static constexpr int DROPPED = -1;

    PlayHarness harness;
    LEVEL_ENUM level;
    PLAYER_ITEM item;
    int beam;
    std::vector<Macro> macros;
    int cols = 0, rows = 0, tileW = 32, tileH = 32;
    std::vector<unsigned char> original;
    std::vector<int> distance;
    std::vector<Node> nodes;
    std::set<Snapshot> seen;

    bool clearable(Map* map, int c, int r) const
    {
        unsigned char flag = map->getTileFlag(LAYER_SOLID, c, r);
        return (item == ITEM_SHOVEL && flag == TILEFLAG_DIGGABLE) ||
               (item == ITEM_ROCKETLAUNCHER && flag == TILEFLAG_EXPLODABLE);
    }

    // Grid steps from every cell to the exit, through free cells and the cells
    // the item can clear, never through deadly cells, and across teleporters.
    void buildDistances(Map* map)
    {
        const int FAR = 1 << 20;
        distance.assign(cols * rows, FAR);
        std::vector<int> cost(cols * rows, -1);                // -1: cannot be entered
        std::vector<std::vector<int>> padsFrom(cols * rows);   // landing cell -> pads sending there
        typedef std::pair<int, int> Item;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                int i = c + r * cols;
                unsigned char flag = map->getMapFlag(c, r);
                if (flag == MAPFLAG_DEADLY)
                    continue;
                if (original[i] == EMPTY_TILE)
                    cost[i] = 1;
                else if (clearable(map, c, r))
                    cost[i] = 1 + GATE_COST;
                if (flag == MAPFLAG_EXIT) {
                    distance[i] = 0;
                    queue.push(Item(0, i));
                }
                if (flag >= MAPFLAG_TELEPORT_A && flag <= MAPFLAG_TELEPORT_C) {
                    int partner = map->searchMapFlag(flag, 0, 0, cols, rows, c, r);
                    if (partner >= 0 && partner % cols + 1 < cols)
                        padsFrom[partner + 1].push_back(i);
                }
            }
        while (!queue.empty()) {
            Item top = queue.top();
            queue.pop();
            int d = top.first, i = top.second;
            if (d > distance[i])
                continue;
            int c = i % cols, r = i / cols;
            std::vector<int> next = padsFrom[i];
            if (c > 0)
                next.push_back(i - 1);
            if (c + 1 < cols)
                next.push_back(i + 1);
            if (r > 0)
                next.push_back(i - cols);
            if (r + 1 < rows)
                next.push_back(i + cols);
            for (int j : next) {
                if (cost[j] < 0)
                    continue;
                int nd = d + cost[i];
                if (nd < distance[j]) {
                    distance[j] = nd;
                    queue.push(Item(nd, j));
                }
            }
        }
    }

    // Distance in pixels from the centre of the cat's box to the exit, along
    // the grid steps, interpolated between neighbouring cells.
    int score(const Snapshot& s) const
    {
        int cx = s.x + 16, cy = s.y + 16;
        int c = cx / tileW, r = cy / tileH;
        int best = 1 << 30;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                int nc = c + dc, nr = r + dr;
                if (nc < 0 || nr < 0 || nc >= cols || nr >= rows || std::abs(dc) + std::abs(dr) > 1)
                    continue;
                int d = distance[nc + nr * cols];
                if (d >= (1 << 20))
                    continue;
                int px = nc * tileW + tileW / 2, py = nr * tileH + tileH / 2;
                best = std::min(best, d * tileW + std::abs(px - cx) + std::abs(py - cy));
            }
        return best;
    }

    Snapshot take()
    {
        Cat& cat = harness.cat();
        Map* map = harness.world().getLevel()->getMap();
        Snapshot s;
        readPose(cat, s);
        if (Projectile* p = cat.getProjectile()) {
            s.rocket = true;
            s.rx = p->getX();
            s.ry = p->getY();
            s.rsx = p->getSpeedX();
            s.rsy = p->getSpeedY();
        }
        for (int i = 0; i < cols * rows; ++i)
            if (map->getTile(LAYER_SOLID, i % cols, i / cols) != original[i])
                s.cleared.push_back(i);
        return s;
    }

    void restore(const Snapshot& s)
    {
        // A frame with no key down releases both latches.
        harness.frame("");
        if (harness.world().getGameState() != WS_PLAYING || !harness.world().getLevel())
            harness.startLevel(level, item);
        Cat& cat = harness.cat();
        settle(cat);
        Level* lvl = harness.world().getLevel();
        Map* map = lvl->getMap();
        std::size_t k = 0;
        for (int i = 0; i < cols * rows; ++i) {
            bool gone = k < s.cleared.size() && s.cleared[k] == i;
            if (gone)
                ++k;
            unsigned char want = gone ? EMPTY_TILE : original[i];
            if (map->getTile(LAYER_SOLID, i % cols, i / cols) != want)
                map->setTile(want, LAYER_SOLID, i % cols, i / cols);
        }
        placeCat(cat, *lvl, s.x, s.y, s.sx, s.sy, s.action, s.right);
        if (s.rocket)
            cat.setProjectile(MISSILE_ROCKET, s.rx - s.x, s.ry - s.y, s.rsx, s.rsy);
    }

    // Plays one macro from a node; the new node's index, DROPPED or EXIT_REACHED.
    int expand(int from, int m)
    {
        restore(nodes[from].state);
        const Macro& macro = macros[m];
        int played = 0;
        int extra = 0;
        auto tick = [&](const std::string& keys) {
            harness.step(keys);
            ++played;
            CAT_ACTION a = harness.cat().getAction();
            if (harness.world().getGameState() != WS_PLAYING || a == ACTION_EXIT)
                return EXIT_REACHED;
            if (a == ACTION_DYING || a == ACTION_DEAD)
                return DROPPED;
            return 0;
        };
        for (const std::string& keys : macro.ticks) {
            int r = tick(keys);
            if (r == DROPPED)
                return DROPPED;
            if (r == EXIT_REACHED)
                return finish(from, m, played, 0, true);
        }
        if (macro.settles) {
            while (!isFree(harness.cat())) {
                if (extra >= SETTLE_LIMIT)
                    return DROPPED;
                int r = tick("");
                ++extra;
                if (r == DROPPED)
                    return DROPPED;
                if (r == EXIT_REACHED)
                    return finish(from, m, played, extra, true);
            }
        }
        return finish(from, m, played, extra, false);
    }

    int finish(int from, int m, int played, int extra, bool exit)
    {
        Node n;
        n.parent = from;
        n.macro = m;
        n.ticks = nodes[from].ticks + played;
        n.settleTicks = extra;
        if (!exit) {
            n.state = take();
            if (!seen.insert(n.state).second)
                return DROPPED;
        }
        nodes.push_back(n);
        return exit ? EXIT_REACHED : static_cast<int>(nodes.size()) - 1;
    }

    // The keys of each tick from the start to node, merged into runs.
    std::string script(int last)
    {
        std::vector<std::string> ticks;
        std::vector<int> chain;
        for (int n = last; n > 0; n = nodes[n].parent)
            chain.push_back(n);
        std::reverse(chain.begin(), chain.end());
        for (int n : chain) {
            const Node& node = nodes[n];
            const Macro& macro = macros[node.macro];
            int own = node.ticks - nodes[node.parent].ticks;
            for (int i = 0; i < own; ++i)
                ticks.push_back(i < static_cast<int>(macro.ticks.size()) ? macro.ticks[i] : "");
        }
        return keyRuns(ticks);
    }
};

std::vector<std::string> ticksOf(const InputScript& script)
{
    std::vector<std::string> ticks;
    for (const auto& run : script.runs)
        for (int i = 0; i < run.first; ++i)
            ticks.push_back(run.second);
    return ticks;
}

bool finished(PlayHarness& h)
{
    return h.world().getGameState() != WS_PLAYING;
}

// Every tick of a script with its keys and the cat's state after it.
int trace(const std::string& gameDir, LEVEL_ENUM level, PLAYER_ITEM item, const InputScript& script)
{
    PlayHarness h(gameDir, 1, ownMap);
    h.setFramesPerTick(framesPerTick);
    h.startLevel(level, item);
    for (const std::string& keys : ticksOf(script)) {
        h.step(keys);
        Cat& c = h.cat();
        std::cout << (keys.empty() ? "-" : keys) << "\t" << h.catState() << " cell " << (c.getX() + 16) / 32 << ","
                  << (c.getY() + 16) / 32 << "\n";
        if (finished(h))
            break;
    }
    return finished(h) ? 0 : 1;
}

// What a press led to: a death, the exit, or the height the cat stood at
// again after leaving its footing (-1: not yet) and the empty cells by then.
struct Outcome
{
    bool died;
    bool exit;
    int standY;
    int cleared;

    // As good: alive, the same cells cleared, standing no lower (a smaller y).
    bool asGoodAs(const Outcome& o) const
    {
        if (died || o.died)
            return died == o.died;
        if (exit || o.exit)
            return exit;
        return cleared == o.cleared && standY >= 0 && (o.standY < 0 || standY <= o.standY);
    }
    std::string text() const
    {
        if (died || exit)
            return died ? "died" : "exit";
        return "stands at y " + std::to_string(standY) + ", " + std::to_string(cleared) + " empty";
    }
};

int clearedCells(PlayHarness& h)
{
    Map* map = h.world().getLevel()->getMap();
    int n = 0;
    for (int r = 0; r < map->getMapRows(); ++r)
        for (int c = 0; c < map->getMapCols(); ++c)
            n += map->getTile(LAYER_SOLID, c, r) == EMPTY_TILE;
    return n;
}

// How many ticks earlier or later each press of Space or C may come and still
// give what the script's press gives: no death, the same cells cleared, and
// the cat first standing again at the same height. The narrowest windows are
// where a player is most likely to die.
int slack(const std::string& gameDir, LEVEL_ENUM level, PLAYER_ITEM item, const InputScript& script)
{
    const int SPAN = 8;
    const int LOOK = 40;
    // Held on past the script's end, so that a press moved later still has
    // the ticks to reach the exit.
    std::vector<std::string> ticks = ticksOf(script);
    if (!ticks.empty() && ticks.back().find_first_of("SC") == std::string::npos)
        ticks.insert(ticks.end(), LOOK, ticks.back());
    const int BLAST = 12;   // ticks a rocket may take to reach its rock
    // Up to the moment the cat stands again after leaving its footing (and,
    // after an item use, BLAST ticks at least), with the script's later
    // presses left out so that only this press counts.
    auto outcome = [&](const std::vector<std::string>& script, int press, int& x) {
        std::vector<std::string> keys = script;
        for (int t = press + 1; t < static_cast<int>(keys.size()); ++t)
            for (char k : std::string("SC"))
                if (keys[t].find(k) != std::string::npos)
                    keys[t].erase(keys[t].find(k), 1);
        const bool use = keys[press].find('C') != std::string::npos;
        PlayHarness h(gameDir, 1, ownMap);
        h.setFramesPerTick(framesPerTick);
        h.startLevel(level, item);
        bool left = false;
        int standY = -1;
        for (int t = 0; t < static_cast<int>(keys.size()) && t <= press + LOOK; ++t) {
            h.step(keys[t]);
            Cat& c = h.cat();
            if (c.getAction() == ACTION_DYING || c.getLives() < 3)
                return Outcome{true, false, 0, 0};
            if (finished(h))
                return Outcome{false, true, 0, 0};
            if (t == press)
                x = c.getX();
            bool standing = (c.getAction() == ACTION_IDLE || c.getAction() == ACTION_WALK) && c.isTouchingGround();
            if (t >= press && !standing)
                left = true;
            if (t > press && left && standing && standY < 0)
                standY = c.getY();
            if (standY >= 0 && (!use || t >= press + BLAST))
                break;
        }
        return Outcome{false, false, standY, clearedCells(h)};
    };
    for (int i = 0; i < static_cast<int>(ticks.size()); ++i) {
        const char* pressed = ticks[i].find('S') != std::string::npos   ? "S"
                              : ticks[i].find('C') != std::string::npos ? "C"
                                                                        : nullptr;
        if (!pressed)
            continue;
        const char k = pressed[0];
        int x = 0;
        Outcome wanted = outcome(ticks, i, x);
        int lo = 0, hi = 0;
        std::string why[2] = {"script's edge", "script's edge"};
        for (int dir = -1; dir <= 1; dir += 2)
            for (int d = 1; d <= SPAN; ++d) {
                std::string& stop = why[dir > 0];
                int at = i + dir * d;
                if (at < 1 || at + 1 >= static_cast<int>(ticks.size()))
                    break;
                std::vector<std::string> keys = ticks;
                std::string moved = keys[i];
                keys[i].erase(keys[i].find(k), 1);
                if (k == 'C')
                    keys[i] = ticks[i - 1];   // walking on as the tick before did
                // A press next to another would not be seen as a new press.
                auto has = [&](int t) { return keys[t].find_first_of("SC") != std::string::npos; };
                if (has(at) || has(at - 1) || has(at + 1)) {
                    stop = "next press";
                    break;
                }
                keys[at] = k == 'C' ? moved : keys[at] + "S";
                int dummy = 0;
                Outcome got = outcome(keys, at, dummy);
                if (!got.asGoodAs(wanted)) {
                    stop = got.text();
                    break;
                }
                (dir < 0 ? lo : hi) = dir * d;
                stop = "limit";
            }
        std::cout << ticks[i] << " at tick " << i + 1 << " x " << x << " (" << wanted.text() << "): good from " << lo
                  << " to +" << hi << " (" << hi - lo + 1 << " ticks; earlier: " << why[0] << ", later: " << why[1]
                  << ")\n";
    }
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "--frames") {
        framesPerTick = std::atoi(argv[2]);
        if (framesPerTick < 1) {
            std::cerr << "levelsearch: --frames wants a count of 1 or more\n";
            return 2;
        }
        argv += 2;
        argc -= 2;
    }
    const int named = argc > 3 ? itemNamed(argv[3]) : -1;
    int number = argc > 2 ? std::atoi(argv[2]) : 0;
    const std::string levelArg = argc > 2 ? argv[2] : "";
    if (levelArg.size() > 4 && levelArg.compare(levelArg.size() - 4, 4, ".txt") == 0) {
        LevelGrid grid;
        std::vector<std::string> faults;
        if (!compileLevelFile(levelArg, grid, faults)) {
            for (const std::string& fault : faults)
                std::cerr << fault << "\n";
            return 2;
        }
        ownMap = encodeMap(grid);
        number = 1;
    }
    if (argc < 4 || argc > 6 || number < 1 || number > 3 || named < 0) {
        std::cerr << "usage: levelsearch [--frames K] GAME_DIR LEVEL(1-3)|FILE.txt shovel|rocket|hook [BEAM]\n"
                     "       levelsearch [--frames K] GAME_DIR LEVEL(1-3)|FILE.txt shovel|rocket|hook "
                     "--trace|--slack|--from SCRIPT\n";
        return 2;
    }
    const LEVEL_ENUM level = static_cast<LEVEL_ENUM>(number - 1);
    const PLAYER_ITEM item = static_cast<PLAYER_ITEM>(named);
    std::string prefix;   // the text of a --from script, which the route begins with
    if (argc == 6 && std::string(argv[4]) == "--from") {
        std::ifstream in(argv[5]);
        std::stringstream text;
        text << in.rdbuf();
        prefix = text.str();
        InputScript::parse(prefix);
    } else if (argc == 6) {
        InputScript script = InputScript::load(argv[5]);
        if (std::string(argv[4]) == "--trace")
            return trace(argv[1], level, item, script);
        if (std::string(argv[4]) == "--slack")
            return slack(argv[1], level, item, script);
        std::cerr << "unknown mode " << argv[4] << "\n";
        return 2;
    }
    int beam = argc == 5 ? std::atoi(argv[4]) : 300;

    std::string found;
    if (prefix.empty()) {
        Search search(argv[1], level, item, beam);
        found = search.run();
    } else {
        Search search(argv[1], level, item, beam, InputScript::parse(prefix));
        found = search.run();
        if (!found.empty())
            found = prefix + found;
    }
    if (found.empty()) {
        std::cerr << "no route found\n";
        return 1;
    }

    // The proof: the script from scratch, as the replay test will play it.
    PlayHarness check(argv[1], 1, ownMap);
    check.setFramesPerTick(framesPerTick);
    check.startLevel(level, item);
    InputScript script = InputScript::parse(found);
    int played = check.play(script, finished);
    bool reached = finished(check) && check.cat().getLives() == 3;
    if (!reached) {
        std::cerr << "the script found does not replay: " << check.catState() << "\n" << found;
        return 1;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", played / 20.0);
    const std::string levelName = ownMap.empty() ? "Level " + std::to_string(number) : levelArg;
    std::cout << "# " << levelName << " with the " << argv[3] << ", spawn to exit: " << played << " ticks (" << seconds
              << " s)" << (framesPerTick > 1 ? ", " + std::to_string(framesPerTick) + " input frames to a tick" : "")
              << ".\n"
              << "# Found by tools/levelsearch over the real game logic (beam " << beam << "); replayed by\n"
              << "# tests/LevelReplayTest.cpp. Lines: <ticks> <keys>, keys from L R U S C or '-'.\n"
              << found;
    return 0;
}
