#include "records/RecordsSession.h"

#include "World.h"
#include "desktop/Settings.h"
#include "records/Bests.h"
#include "records/Playback.h"
#include "records/Recorder.h"
#include "records/Recording.h"
#include "records/TitleDemo.h"

#include <cstdio>

RecordsSession::RecordsSession(const std::string& recordPath) : recordPath(recordPath) {}

RecordsSession::~RecordsSession()
{
    stop();
}

bool RecordsSession::readReplay(const std::string& path)
{
    std::string error;
    replayed.reset(new Recording());
    if (!Recording::load(path, *replayed, error) || replayed->empty()) {
        std::fprintf(stderr, "pounce: cannot replay %s\n",
                     error.empty() ? (path + ": an empty recording").c_str() : error.c_str());
        replayed.reset();
        return false;
    }
    return true;
}

void RecordsSession::start(World& game, ImgLib& images, BITMAP* buffer, bool ownGame)
{
    world = &game;
    bests.reset(new Bests(ownGame ? "" : Settings::dataFolder()));
    bests->load();
    world->setBests(bests.get());
    titleDemo.reset(new TitleDemo(game, images, buffer, Settings::dataFolder()));
    if (replayed)
        playback.reset(new Playback(game, *replayed));
    else
        recorder.reset(new Recorder(game));
}

// The demo, the playback and the recorder hold parts of the World; the
// bests are shown by it.
void RecordsSession::stop()
{
    titleDemo.reset();
    playback.reset();
    replayed.reset();
    recorder.reset();
    if (world)
        world->setBests(nullptr);
    bests.reset();
    world = nullptr;
}

void RecordsSession::replayOver()
{
    playback.reset();
    bests->skipGameUnderWay();
    recorder.reset(new Recorder(*world));
}

void RecordsSession::beforeTick()
{
    bests->beforeTick(*world);
}

void RecordsSession::afterTick()
{
    bests->afterTick(*world);
}

void RecordsSession::beforeInput()
{
    recorder->beforeInput();
}

void RecordsSession::afterInput(int ticksRun, bool focusLost)
{
    recorder->afterInput(ticksRun, focusLost);
    keepEndedGame();
}

void RecordsSession::endOfGame()
{
    if (!recorder)
        return;
    recorder->endOfGame();
    keepEndedGame();
}

// A game that has ended keeps its new bests with its recording, and goes to
// the --record file, written whole.
void RecordsSession::keepEndedGame()
{
    if (!recorder || !recorder->hasGame())
        return;
    const Recording game = recorder->takeGame();
    bests->gameEnded(game);
    std::string error;
    if (!recordPath.empty() && !game.empty() && !game.save(recordPath, error))
        std::fprintf(stderr, "pounce: %s\n", error.c_str());
}
