/*
 * Holds what one run of the program needs to time, record, replay and race games, and keeps the
 * World's borrowed pointers in step with it. Levels and a replay are settled first, then start()
 * builds the bests, the aids, the demo and either a Playback or a Recorder. Each tick is bracketed
 * by beforeTick and afterTick, each input frame by beforeInput and afterInput, which also files a
 * game that has just ended. An empty fingerprint stands for the built-in levels throughout. stop()
 * must run while the World still exists.
 */
#include "records/RecordsSession.h"

#include "LevelFactory.h"
#include "World.h"
#include "desktop/Settings.h"
#include "levels/LevelHash.h"
#include "levels/LevelSets.h"
#include "records/Bests.h"
#include "records/Ghost.h"
#include "records/PlayAids.h"
#include "records/Playback.h"
#include "records/Recorder.h"
#include "records/Recording.h"
#include "records/SplitsFile.h"
#include "records/TitleDemo.h"
#include "files/SafeSave.h"

#include <cstdio>

namespace {

// What a crash left beside the --record file, once it has stood that long.
const int LEFT_TEMPORARY_SECONDS = 60;

}

RecordsSession::RecordsSession(const std::string& recordPath) : recordPath(recordPath) {}

RecordsSession::~RecordsSession()
{
    stop();
}

// An empty list goes back to the built-in levels: fingerprint and packName become empty too,
// whatever pack was passed. Bests and recorder already made keep the old levels, so after start()
// the change goes through switchLevels.
void RecordsSession::setOwnLevels(const std::vector<std::string>& hashes, const std::string& set,
                                  const std::string& pack)
{
    ownLevels = hashes;
    progressSet = set;
    packName = hashes.empty() ? "" : pack;
    std::vector<std::vector<unsigned char>> named;
    for (const std::string& hash : hashes)
        named.emplace_back(hash.begin(), hash.end());
    // Made from the characters of the content hashes, not from the level data; replayRefusal
    // builds a pack's fingerprint the same way, or the two could not be compared.
    fingerprint = hashes.empty() ? "" : levelsHash(named);
}

// On success the recording stays in replayed, which is what makes start() build a Playback; on a
// refusal it is dropped, so start() would build a Recorder.
bool RecordsSession::readReplay(const std::string& path, const std::function<std::vector<LevelSet>()>& installedSets,
                                LevelSet& pack)
{
    std::string error;
    replayed.reset(new Recording());
    const bool read = Recording::loadAnyLevels(path, *replayed, error);
    if (read && replayed->empty())
        error = path + ": an empty recording";
    else if (read) {
        error = replayRefusal(installedSets, pack);
        if (!error.empty())
            error = path + ": " + error;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "pounce: cannot replay %s\n", error.c_str());
        replayed.reset();
        return false;
    }
    return true;
}

// Why the recording read cannot be played on these levels ("": it can): its
// levels are the game's, or a level pack installed now, and its start is
// among them.
std::string RecordsSession::replayRefusal(const std::function<std::vector<LevelSet>()>& installedSets, LevelSet& pack)
{
    const Recording::Start& start = replayed->getStart();
    const std::string levels = fingerprint.empty() ? Recording::levelFingerprint() : fingerprint;
    if (replayed->getFingerprint() != levels) {
        // Without a pack name there is nothing to look for, so the installed sets are not even
        // gathered.
        if (start.pack.empty())
            return "line 2: made on other levels than these";
        bool found = false;
        for (const LevelSet& set : installedSets()) {
            std::vector<std::vector<unsigned char>> named;
            for (const std::string& hash : set.hashes)
                named.emplace_back(hash.begin(), hash.end());
            // A pack is matched by its fingerprint, not its name: a renamed pack still plays, one
            // with changed levels does not.
            if (!set.isBuiltIn() && !set.hashes.empty() && levelsHash(named) == replayed->getFingerprint()) {
                pack = set;
                found = true;
                break;
            }
        }
        if (!found)
            return "made on the level pack '" + start.pack + "', which is not installed as it was";
        // The session moves to the pack's levels here, so the count below and the bests made in
        // start() are the pack's.
        setOwnLevels(pack.hashes, pack.progressName, pack.name);
    }
    const int count =
        ownLevels.empty() ? static_cast<int>(LevelFactory::builtInFiles().size()) : static_cast<int>(ownLevels.size());
    // A negative last level means the recording names only its first. With 3 levels, first 2 and
    // last -1 give 2, which is accepted; a last of 3 is refused as level 4.
    const int last = start.last >= 0 ? start.last : start.first;
    if (last >= count)
        return "it plays level " + std::to_string(last + 1) + ", and these levels are " + std::to_string(count);
    return "";
}

bool RecordsSession::openSplits(const std::string& path)
{
    splits.reset(new SplitsFile());
    std::string error;
    if (!splits->open(path, error)) {
        std::fprintf(stderr, "pounce: cannot write the splits to %s\n", error.c_str());
        // A null splits is how the tick and input methods know that no splits are wanted.
        splits.reset();
        return false;
    }
    return true;
}

void RecordsSession::start(World& game, ImgLib& images, BITMAP* buffer, bool itemChosen)
{
    world = &game;
    this->images = &images;
    // Needs world set above, since it hands the World its bests and overlay.
    startBests(itemChosen);
    titleDemo.reset(new TitleDemo(game, images, buffer, Settings::dataFolder()));
    if (replayed)
        playback.reset(new Playback(game, *replayed));
    else
        recorder.reset(new Recorder(game, fingerprint, packName));
}

void RecordsSession::switchLevels(const std::vector<std::string>& hashes, const std::string& set, bool itemChosen,
                                  const std::string& pack)
{
    setOwnLevels(hashes, set, pack);
    // startBests frees the old Bests before it hands over the new one, so the World must let go of
    // it first.
    world->setBests(nullptr);
    startBests(itemChosen);
    // A Recorder gets its fingerprint and pack name when it is made, so new levels need a new one.
    // During a replay there is none; replayOver makes it.
    if (!playback)
        recorder.reset(new Recorder(*world, fingerprint, packName));
}

void RecordsSession::startBests(bool itemChosen)
{
    // The aids and the ghost read the bests they were made with.
    world->setOverlay(nullptr);
    // The aids lose their pointer to the ghost before the ghost is freed.
    if (aids)
        aids->setGhost(nullptr);
    ghost.reset();
    aids.reset();
    bests.reset(new Bests(Settings::dataFolder()));
    if (!ownLevels.empty()) {
        std::vector<std::string> names;
        for (const std::string& hash : ownLevels)
            names.push_back(Bests::ownLevelName(hash));
        // The run's name carries the fingerprint, so runs on different levels are kept apart. With
        // a chosen item it is empty, as only the levels' times count then.
        bests->setLevelNames(names, itemChosen ? "" : "run-" + fingerprint);
        bests->setProgressSet(progressSet);
    } else {
        if (itemChosen)
            bests->setLevelNames({}, "");
        bests->setProgressSet(BUILT_IN_PROGRESS_NAME);
    }
    bests->load();
    world->setBests(bests.get());
    aids.reset(new PlayAids(*bests));
    // New aids take over the player's choice, which showAids may have stored before any aids
    // existed.
    aids->showTimer(timerShown);
    world->setOverlay(aids.get());
    ghost.reset();
    // Level numbers repeat from one set to the next, so the old number must not pass for a ghost
    // already loaded.
    ghostLevel = -1;
}

// The demo, the playback and the recorder hold parts of the World; the
// bests are shown by it.
void RecordsSession::stop()
{
    titleDemo.reset();
    playback.reset();
    replayed.reset();
    recorder.reset();
    // world is null before start() and after a first stop(), so the destructor's call does not
    // touch a World that may be gone by then.
    if (world) {
        world->setBests(nullptr);
        world->setOverlay(nullptr);
    }
    ghost.reset();
    aids.reset();
    bests.reset();
    world = nullptr;
}

// Frees the Playback that replay() handed out: a caller must not use its reference after this.
void RecordsSession::replayOver()
{
    playback.reset();
    bests->skipGameUnderWay();
    recorder.reset(new Recorder(*world, fingerprint, packName));
}

void RecordsSession::beforeTick()
{
    bests->beforeTick(*world);
    // Noted before the tick, as the tick itself may start or end the counting; afterTick moves the
    // ghost only for a tick that was counted from its beginning.
    tickTimed = bests->isCounting();
}

void RecordsSession::afterTick()
{
    bests->afterTick(*world);
    if (tickTimed)
        followGhost();
    // After the bests have taken the tick, so the lines carry its time.
    if (splits)
        splits->look(*world, *bests);
}

void RecordsSession::showAids(bool timer, bool ghostOn)
{
    timerShown = timer;
    ghostShown = ghostOn;
    if (!aids)
        return;
    aids->showTimer(timer);
    if (!ghostShown) {
        aids->setGhost(nullptr);
        ghost.reset();
    }
}

// The ghost moves with the level's clock: a new level (or a new game on
// it) brings the best game of that level with that item, brought to the
// tick the clock shows.
void RecordsSession::followGhost()
{
    if (!ghostShown)
        return;
    const int level = bests->levelTimed();
    const int item = bests->itemTimed();
    // Tick 1 catches a new try at the same level with the same item, which the other two tests
    // would miss.
    if (bests->levelTicksNow() == 1 || level != ghostLevel || item != ghostItem)
        loadGhost(level, item);
    if (ghost)
        ghost->step();
}

// The plain best's game, else the assisted one's; none is no ghost, quietly
// (the pre-level screen says whether there is a best).
void RecordsSession::loadGhost(int level, int item)
{
    aids->setGhost(nullptr);
    ghost.reset();
    // Noted before the returns below, so a level without a usable recording is not looked up again
    // on each tick.
    ghostLevel = level;
    ghostItem = item;
    // The ghost's World plays the built-in levels only.
    if (!ownLevels.empty())
        return;
    const std::string folder = Settings::dataFolder();
    std::string path = Bests::recordingPath(folder, Bests::levelKey(level, item));
    if (path.empty())
        path = Bests::recordingPath(folder, Bests::assistedKey(Bests::levelKey(level, item)));
    Recording best;
    std::string error;
    if (path.empty() || !Recording::load(path, best, error))
        return;
    try {
        ghost.reset(new Ghost(*images, best));
    } catch (...) {
        // A recording that cannot be set up costs only the ghost, never the game; ghost is still
        // null here.
        return;
    }
    if (!ghost->reach(level, item)) {
        ghost.reset();
        return;
    }
    // Stops one tick short, because followGhost steps once more after loading. At tick 5 this
    // makes 4 steps and followGhost the fifth; at tick 1 it makes none.
    for (int t = 1; t < bests->levelTicksNow(); t++)
        ghost->step();
    aids->setGhost(ghost.get());
}

// Needs a recorder, so it must not be called while a replay plays. endOfGame tests for one, as the
// program can stop during a replay.
void RecordsSession::beforeInput()
{
    recorder->beforeInput();
}

void RecordsSession::afterInput(int ticksRun, bool focusLost)
{
    recorder->afterInput(ticksRun, focusLost);
    // Input can pause or leave a game without a tick running, so the splits look here too, and
    // before the ended game is handed to the bests.
    if (splits)
        splits->look(*world, *bests);
    keepEndedGame();
}

void RecordsSession::endOfGame()
{
    if (!recorder)
        return;
    recorder->endOfGame();
    if (splits)
        splits->look(*world, *bests);
    keepEndedGame();
}

// A game that has ended keeps its new bests with its recording, and goes to
// the --record file, written whole.
void RecordsSession::keepEndedGame()
{
    if (!recorder || !recorder->hasGame())
        return;
    const Recording game = recorder->takeGame();
    // The bests get the game whether or not there is a --record file.
    bests->gameEnded(game);
    std::string error;
    if (!recordPath.empty() && !game.empty()) {
        // Old temporaries are cleared only once the new recording has been saved.
        if (game.save(recordPath, error, SaveMode::PLAYERS))
            removeLeftTemporaries(recordPath, LEFT_TEMPORARY_SECONDS);
        else
            std::fprintf(stderr, "pounce: %s\n", error.c_str());
    }
}
