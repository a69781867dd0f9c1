#include "records/RecordsSession.h"

#include "World.h"
#include "desktop/Settings.h"
#include "levels/LevelHash.h"
#include "levels/LevelSets.h"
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

void RecordsSession::setOwnLevels(const std::vector<std::string>& hashes, const std::string& set)
{
    ownLevels = hashes;
    progressSet = set;
    std::vector<std::vector<unsigned char>> named;
    for (const std::string& hash : hashes)
        named.emplace_back(hash.begin(), hash.end());
    fingerprint = hashes.empty() ? "" : levelsHash(named);
}

bool RecordsSession::readReplay(const std::string& path)
{
    std::string error;
    replayed.reset(new Recording());
    const std::string levels = fingerprint.empty() ? Recording::levelFingerprint() : fingerprint;
    if (!Recording::load(path, levels, *replayed, error) || replayed->empty()) {
        std::fprintf(stderr, "pounce: cannot replay %s\n",
                     error.empty() ? (path + ": an empty recording").c_str() : error.c_str());
        replayed.reset();
        return false;
    }
    return true;
}

void RecordsSession::start(World& game, ImgLib& images, BITMAP* buffer, bool itemChosen)
{
    world = &game;
    startBests(itemChosen);
    titleDemo.reset(new TitleDemo(game, images, buffer, Settings::dataFolder()));
    if (replayed)
        playback.reset(new Playback(game, *replayed));
    else
        recorder.reset(new Recorder(game, fingerprint));
}

void RecordsSession::switchLevels(const std::vector<std::string>& hashes, const std::string& set, bool itemChosen)
{
    setOwnLevels(hashes, set);
    world->setBests(nullptr);
    startBests(itemChosen);
    if (!playback)
        recorder.reset(new Recorder(*world, fingerprint));
}

void RecordsSession::startBests(bool itemChosen)
{
    bests.reset(new Bests(Settings::dataFolder()));
    if (!ownLevels.empty()) {
        std::vector<std::string> names;
        for (const std::string& hash : ownLevels)
            names.push_back(Bests::ownLevelName(hash));
        bests->setLevelNames(names, itemChosen ? "" : "run-" + fingerprint);
        bests->setProgressSet(progressSet);
    } else {
        if (itemChosen)
            bests->setLevelNames({}, "");
        bests->setProgressSet(BUILT_IN_PROGRESS_NAME);
    }
    bests->load();
    world->setBests(bests.get());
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
    recorder.reset(new Recorder(*world, fingerprint));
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
