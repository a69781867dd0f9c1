#include "records/Recorder.h"

#include <cstdlib>

namespace {

bool endsAGame(WORLD_STATE state)
{
    return state == WS_GAME_OVER || state == WS_YOU_WIN || state == WS_QUIT;
}

}

Recorder::Recorder(World& world, const std::string& fingerprint, const std::string& pack)
    : world(world), current(fingerprint.empty() ? Recording::levelFingerprint() : fingerprint), pack(pack),
      recording(false), ended(false), stateBefore(WS_START)
{
    // The game's own draw, kept for the recording.
    world.setItemSource([this]() {
        const int item = std::rand() % 3;
        current.addDraw(item);
        return item;
    });
}

Recorder::~Recorder()
{
    world.setItemSource(nullptr);
}

void Recorder::beforeInput()
{
    stateBefore = world.getGameState();
    // On the title a new game may start with this input: it starts afresh,
    // with the item its first Space draws.
    if (stateBefore == WS_START && !recording)
        current.clear();
}

void Recorder::afterInput(int ticksRun, bool focusLost)
{
    const WORLD_STATE now = world.getGameState();
    // The assist as it stood in the frame's ticks: the options, the only
    // place that switches it, open after an input.
    const unsigned buttons = world.getControls()->buttonMask() | (world.livesNeverRunOut() ? Recording::LIVES_KEPT : 0);
    if (!recording) {
        if (stateBefore != WS_START || now == WS_START || now == WS_QUIT)
            return;
        recording = true;
        keepStart();
        // The title's ticks before it do not matter to the game.
        current.addFrame(0, buttons);
        return;
    }
    current.addFrame(ticksRun, buttons | (focusLost ? Recording::FOCUS_LOST : 0));
    if (endsAGame(stateBefore) || endsAGame(now) || now == WS_START)
        finish();
}

// Where the game the title's input started begins: the range and the item
// the shell set before it.
void Recorder::keepStart()
{
    Recording::Start start;
    start.pack = pack;
    start.first = world.getFirstLevel();
    start.last = world.getLastLevel();
    start.item = world.getItemChoice();
    current.setStart(start);
}

void Recorder::endOfGame()
{
    if (recording)
        finish();
}

void Recorder::finish()
{
    recording = false;
    ended = true;
}

Recording Recorder::takeGame()
{
    ended = false;
    Recording game = current;
    current.clear();
    return game;
}
