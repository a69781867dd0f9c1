/*
 * Runs level proofs on a background thread and gathers their results into one report that other
 * threads can poll. submit leaves a revision and its map in a single slot and raises the stop
 * flag; work takes the slot, starts a fresh report and calls prove for each pace and item, and
 * prove merges every result in as it comes. One mutex guards the slot, the report and the state
 * flags, while stop is atomic so that a running search can read it without the lock. The searches
 * themselves run unlocked, so callers wait only for short copies.
 */
#include "headless/LiveCheck.h"

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <exception>

namespace {

// The paces players have: the harness's one input frame a tick, and a
// 60 Hz display's three. The first answers soonest, so it goes first for
// every item.
const int PACES[] = {1, 3};

}

LevelProof::Budget LiveCheck::defaultBudget()
{
    LevelProof::Budget budget;
    // 512 shifted left by 20 is 536,870,912 bytes, or 512 MiB; the budget is set anew on each
    // proof, not shared by a whole check.
    budget.bytes = std::size_t(512) << 20;
    budget.seconds = 120;
    return budget;
}

// The thread starts inside the initializer list, so worker must stay the last member declared:
// work uses the lock, the flags and the budget at once.
LiveCheck::LiveCheck(const std::string& gameDir, const LevelProof::Budget& budget)
    : gameDir(gameDir), budget(budget), worker(&LiveCheck::work, this)
{}

LiveCheck::~LiveCheck()
{
    {
        // The lock must be released before the join, since the worker needs it to see quitting;
        // stop ends a search already running.
        std::lock_guard<std::mutex> hold(lock);
        quitting = true;
        stop = true;
    }
    changed.notify_all();
    worker.join();
}

void LiveCheck::submit(unsigned revision, const std::vector<unsigned char>& map)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        // A submission not yet taken is overwritten, so revisions that arrive faster than they can
        // be checked are skipped.
        pending = true;
        wanted = revision;
        wantedMap = map;
        stop = true;
    }
    changed.notify_all();
}

bool LiveCheck::reportFor(unsigned revision, CheckReport& out) const
{
    std::lock_guard<std::mutex> hold(lock);
    // Only the newest revision's report is ever given: one for a level
    // changed since is never shown.
    if (!hasReport || reported != revision || (pending && wanted != reported))
        return false;
    out = report;
    return true;
}

bool LiveCheck::takeNews()
{
    std::lock_guard<std::mutex> hold(lock);
    const bool was = news;
    news = false;
    return was;
}

bool LiveCheck::waitUntilIdle(double seconds) const
{
    std::unique_lock<std::mutex> hold(lock);
    // True at once when nothing was ever submitted. A stopped check does not count as idle,
    // because pending stays set until the worker takes the newer revision.
    return changed.wait_for(hold, std::chrono::duration<double>(seconds), [this] { return !pending && !busy; });
}

// "2 R" then "1 -" gives "R", "R" and an empty string. Reading ends at the first entry without a
// valid count or a key word, keeping the frames read so far.
std::vector<std::string> LiveCheck::framesOf(const std::string& script)
{
    std::vector<std::string> frames;
    const char* at = script.c_str();
    for (;;) {
        char* end = nullptr;
        const long count = std::strtol(at, &end, 10);
        if (end == at || count < 0 || count > INT_MAX)
            break;
        at = end;
        while (*at != '\0' && std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        const char* word = at;
        while (*at != '\0' && !std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        if (at == word)
            break;
        const std::string keys(word, at);
        frames.insert(frames.end(), static_cast<std::size_t>(count), keys == "-" ? std::string() : keys);
    }
    return frames;
}

void LiveCheck::work()
{
    for (;;) {
        unsigned revision;
        std::vector<unsigned char> map;
        {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [this] { return pending || quitting; });
            if (quitting)
                return;
            revision = wanted;
            map.swap(wantedMap);
            pending = false;
            // Cleared under the same lock as pending, so a later submit cannot have its stop
            // request wiped out.
            stop = false;
            busy = true;
            hasReport = true;
            reported = revision;
            report = CheckReport();
            // An empty map stands for a level with faults: it is reported as such and no proof is
            // run.
            report.levelHasFaults = map.empty();
            news = true;
        }
        bool going = !map.empty();
        for (int pace : PACES)
            for (int item = 0; going && item < PLAYER_ITEM_COUNT; ++item)
                going = prove(revision, map, item, pace);
        {
            std::lock_guard<std::mutex> hold(lock);
            busy = false;
            news = true;
        }
        changed.notify_all();
    }
}

bool LiveCheck::prove(unsigned revision, const std::vector<unsigned char>& map, int item, int framesPerTick)
{
    ItemCheck found;
    try {
        // One core: the editor's own loop must never wait for the proof.
        LevelProof proof(gameDir, LEVEL_1, static_cast<PLAYER_ITEM>(item), framesPerTick, map, 1);
        proof.setBudget(budget);
        if (proof.run(stop)) {
            found.finishable = proof.spawnReachesExit();
            std::vector<std::string> frames;
            found.routeTicks = proof.shortestRoute(frames);
            found.routeKeys = frames;
            std::string why;
            const int trap = proof.firstTrap(why);
            found.trapped = trap >= 0;
            if (found.trapped) {
                found.trapKeys = framesOf(proof.script(trap));
                found.trapWhere = why + ": " + proof.describe(trap);
            }
        } else if (proof.gaveUp()) {
            found.gaveUp = true;
            found.gaveUpWhy = proof.gaveUpWords();
        } else {
            return false;
        }
    } catch (const std::exception& failure) {
        // A level the search cannot take (too many cells to clear), or the
        // memory gone while the marks were made: no verdict, and said so.
        found = ItemCheck();
        found.gaveUp = true;
        found.gaveUpWhy = std::string("not proven: ") + failure.what();
    }
    std::lock_guard<std::mutex> hold(lock);
    // A submit may arrive after the search ended but before this lock; the result is then dropped.
    if (reported != revision || pending)
        return false;
    ItemCheck& into = report.items[item];
    if (framesPerTick == PACES[0]) {
        into = found;
        into.keysPerTick = framesPerTick;
    } else if (found.gaveUp) {
        // What the first pace found stands, but no verdict is given for the
        // item as a whole.
        if (!into.gaveUp) {
            into.gaveUp = true;
            into.gaveUpWhy = found.gaveUpWhy;
        }
        into.finishable = false;
        into.finished = true;
    } else {
        // An item counts as finishable only if it is at both paces, and a trap from the first pace
        // is kept over a later one.
        into.finishable = into.finishable && found.finishable;
        if (found.trapped && !into.trapped) {
            into.trapped = true;
            into.trapKeys = found.trapKeys;
            into.trapWhere = found.trapWhere;
            into.trapKeysPerTick = framesPerTick;
        }
        into.finished = true;
    }
    news = true;
    return true;
}
