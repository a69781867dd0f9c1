#include "records/SplitsFile.h"

#include "World.h"
#include "records/Bests.h"

#include <cerrno>
#include <cstring>

SplitsFile::~SplitsFile()
{
    if (out)
        std::fclose(out);
}

bool SplitsFile::open(const std::string& path, std::string& error)
{
    out = std::fopen(path.c_str(), "w");
    if (!out) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void SplitsFile::line(const std::string& text)
{
    std::fprintf(out, "%s\n", text.c_str());
    std::fflush(out);
}

void SplitsFile::look(const World& world, const Bests& bests)
{
    if (!out)
        return;
    const WORLD_STATE state = world.getGameState();
    const std::string ticks = std::to_string(bests.runTicksNow());
    if (!running && bests.levelTimed() == 0 && bests.runTicksNow() > 0 && state == WS_PLAYING) {
        running = true;
        held = false;
        splitsWritten = 0;
        line("start 0");
    }
    if (!running)
        return;
    const auto& splits = bests.runSplits();
    for (; splitsWritten < splits.size(); splitsWritten++) {
        const Bests::Split& split = splits[splitsWritten];
        line("split " + std::to_string(split.levelIndex + 1) + " " + std::to_string(split.ticks) + " " + ticks);
    }
    const bool holding = state == WS_PLAYING && (world.isPaused() || world.isHelpShown());
    if (holding != held) {
        held = holding;
        line((held ? "pause " : "resume ") + ticks);
    }
    const char* end = state == WS_YOU_WIN                     ? "victory"
                      : state == WS_GAME_OVER                 ? "gameover"
                      : state == WS_QUIT || state == WS_START ? "quit"
                                                              : nullptr;
    if (end) {
        running = false;
        line("end " + ticks + " " + end);
    }
}
