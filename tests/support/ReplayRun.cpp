#include "ReplayRun.h"

#include "headless/PlayHarness.h"
#include "records/InputScript.h"

#include <deque>
#include <sstream>
#include <vector>

namespace {

// How many ticks of the cat's state a failure shows.
const std::size_t TRACE_TICKS = 40;

std::vector<std::string> keysPerTick(const InputScript& script)
{
    std::vector<std::string> keys;
    for (const auto& run : script.runs)
        keys.insert(keys.end(), run.first, run.second.empty() ? "-" : run.second);
    return keys;
}

}   // namespace

ReplayRun playRoute(PlayHarness& h, const std::string& path)
{
    const InputScript script = InputScript::load(path);
    const std::vector<std::string> keys = keysPerTick(script);
    std::deque<std::string> last;
    ReplayRun run;
    const int first = h.ticks();
    h.play(script, [&](PlayHarness& p) {
        last.push_back(keys[p.ticks() - first - 1] + "\t" + p.catState());
        if (last.size() > TRACE_TICKS)
            last.pop_front();
        run.died = run.died || p.cat().getAction() == ACTION_DYING || p.cat().getLives() < 3;
        return run.died || p.world().getGameState() != WS_PLAYING;
    });
    std::ostringstream out;
    out << "last ticks of " << path << " (keys, then the cat after the tick):\n";
    for (const std::string& line : last)
        out << "  " << line << "\n";
    run.trace = out.str();
    return run;
}
