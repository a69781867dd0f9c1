// The player's records over one run of the program: every game the player
// plays is recorded into memory and timed tick by tick for the best times; a
// game that ends keeps its new bests with its recording and, with --record,
// goes to that file. A --replay plays its recording first and then gives the
// game to the player. On the title a stored game plays as the demo. Owns the
// recorder or the playback, the bests, the title's demo and the replayed
// recording, the play aids (the timer, the ghost); borrows the World, the
// image table and the back buffer.
#ifndef POUNCE_RECORDSSESSION_H
#define POUNCE_RECORDSSESSION_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct BITMAP;
class Bests;
class Ghost;
class PlayAids;
class SplitsFile;
class ImgLib;
struct LevelSet;
class Playback;
class Recorder;
class Recording;
class TitleDemo;
class World;

class RecordsSession
{
public:
    // recordPath "" writes no recording.
    explicit RecordsSession(const std::string& recordPath);
    ~RecordsSession();
    RecordsSession(const RecordsSession&) = delete;
    RecordsSession& operator=(const RecordsSession&) = delete;

    // The game's levels when they are not the built-in three (a pack's, the
    // player's own): each one's content hash, in order. Their bests are kept
    // by content and their recordings carry their fingerprint; progressSet
    // names the set whose progress they make ("": none, the player's own
    // files), pack the level pack they are ("": none), for the recordings.
    // First of all.
    void setOwnLevels(const std::vector<std::string>& hashes, const std::string& progressSet,
                      const std::string& pack = "");

    // Reads the recording to replay, before the window opens: one that is
    // not one of this game's is refused with one line on stderr (false). A
    // recording of a level pack other than the game's levels plays that pack
    // when it is installed: installedSets gathers the sets, and pack is the
    // one found (left alone when the game's levels are the recording's).
    bool readReplay(const std::string& path, const std::function<std::vector<LevelSet>()>& installedSets,
                    LevelSet& pack);

    // Once the World stands: the bests, the demo, and the replay or the
    // recorder. With a chosen item the levels' times count, a run's not.
    void start(World& world, ImgLib& images, BITMAP* buffer, bool itemChosen);
    // On the title, between games: the next games play these levels (none:
    // the built-in three), timed, recorded and making progress as they do.
    void switchLevels(const std::vector<std::string>& hashes, const std::string& progressSet, bool itemChosen,
                      const std::string& pack = "");
    // Lets go of everything that holds a part of the World; before it goes.
    void stop();

    TitleDemo& demo() { return *titleDemo; }
    // The replay under way, or null.
    Playback* replay() { return playback.get(); }
    // The replay has played to its end: the player plays on, recorded, but
    // the game under way is not timed.
    void replayOver();

    // Around every tick of the player's game.
    void beforeTick();
    void afterTick();
    // Around every input frame of the player's game: ticksRun ticks ran
    // since the last one, focusLost whether play paused for a lost focus.
    void beforeInput();
    void afterInput(int ticksRun, bool focusLost);
    // The program is stopping: a game under way ends here.
    void endOfGame();

    // Opens the --splits file, before the window opens: one line on stderr
    // and false when it cannot be written.
    bool openSplits(const std::string& path);

    // The timer and the ghost of the level's best game, shown or not, in
    // every game from now on, whatever levels it plays.
    void showAids(bool timer, bool ghost);
    bool isTimerShown() const { return timerShown; }
    bool isGhostShown() const { return ghostShown; }

private:
    void keepEndedGame();
    void startBests(bool itemChosen);
    void followGhost();
    void loadGhost(int levelIndex, int item);
    std::string replayRefusal(const std::function<std::vector<LevelSet>()>& installedSets, LevelSet& pack);

    std::string recordPath;
    std::vector<std::string> ownLevels;   // content hashes; none: the built-in levels
    std::string fingerprint;              // of the own levels; "": the built-in ones
    std::string progressSet;
    std::string packName;   // of the own levels; "": they are no pack
    World* world = nullptr;
    ImgLib* images = nullptr;
    bool tickTimed = false;
    bool timerShown = false;
    bool ghostShown = false;
    int ghostLevel = -1;
    int ghostItem = -1;
    std::unique_ptr<PlayAids> aids;
    std::unique_ptr<Ghost> ghost;
    std::unique_ptr<SplitsFile> splits;
    std::unique_ptr<Recording> replayed;
    std::unique_ptr<Bests> bests;
    std::unique_ptr<TitleDemo> titleDemo;
    std::unique_ptr<Playback> playback;
    std::unique_ptr<Recorder> recorder;
};

#endif
