// Records the game a World plays, from the title's Space to its end (game
// over, victory or quit), into a Recording in memory: where it began, the
// items handed out, and each input frame's buttons with the ticks run before
// it and whether lives ran out. The shell
// calls it around every input and after every tick. Borrows the World, whose
// item source it holds while it lives.
#ifndef POUNCE_RECORDER_H
#define POUNCE_RECORDER_H

#include "records/Recording.h"
#include "World.h"

class Recorder
{
public:
    // fingerprint: of the levels played ("": the built-in levels); pack: the
    // name of the level pack they are ("": none).
    explicit Recorder(World& world, const std::string& fingerprint = "", const std::string& pack = "");
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Just before and just after World::userInput; ticksRun is how many
    // ticks ran since the last input, focusLost whether the shell paused play
    // because the window lost the focus since then.
    void beforeInput();
    void afterInput(int ticksRun, bool focusLost);
    // The shell is stopping: a game under way ends here.
    void endOfGame();

    // Whether a game has ended since the last takeGame(), and that game.
    bool hasGame() const { return ended; }
    Recording takeGame();

private:
    void finish();
    void keepStart();

    World& world;
    Recording current;
    std::string pack;
    bool recording;
    bool ended;
    WORLD_STATE stateBefore;
};

#endif
