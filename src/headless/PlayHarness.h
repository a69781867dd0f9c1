// A headless driver for the real game (the HeadlessGame the level proof
// searches with), advanced one tick at a time, each after one or more frames
// of input (the real loop reads the keys once per displayed frame: 3 frames
// to a tick on a 60 Hz display), drawing each frame when asked and counting
// the ticks. Input scripts are plain text, one line per run of ticks:
//
//     # comment
//     12 R        hold Right for 12 ticks
//     1 RS        Right and Space for one tick
//     5 -         no key for 5 ticks
//
// Keys: L Left, R Right, U Up, S Space, C the item key, E Esc, P pause,
// X restart, H F1, G Enter (goes on from a screen).
//
// Gamepads are written the same way: plugPad() makes the library's joy[] and
// num_joysticks show a pad (its poll answering as pollAnswer says), and
// pad() gives it for the test to push sticks and buttons; they keep their
// state from frame to frame, like a real pad, until the test changes them.
#ifndef POUNCE_PLAY_HARNESS_H
#define POUNCE_PLAY_HARNESS_H

#include "headless/HeadlessGame.h"
#include "records/InputScript.h"

#include <allegro.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class PlayHarness
{
public:
    // gameDir holds the res folder the game reads; it is the data folder
    // (files/ResPath) for the harness's lifetime. ownMap, when not empty, is
    // the one level played (map file bytes), started as LEVEL_1.
    explicit PlayHarness(const std::string& gameDir, unsigned seed = 1, const std::vector<unsigned char>& ownMap = {});
    ~PlayHarness();
    PlayHarness(const PlayHarness&) = delete;
    PlayHarness& operator=(const PlayHarness&) = delete;

    World& world() { return game.world(); }
    Controls& controls() { return game.controls(); }
    Cat& cat() { return game.cat(); }
    FXLib& sounds() { return game.sounds(); }
    ImgLib& images() { return game.images(); }
    BITMAP* screen() { return game.screen(); }

    // Straight into play on a level with the given item, as if the player
    // had come through the title and the pre-level screens.
    void startLevel(LEVEL_ENUM level, PLAYER_ITEM item) { game.startLevel(level, item); }

    // The frames of input of one tick with exactly these keys down, then the
    // tick (and a drawing of the frame when drawing is on).
    void step(const std::string& keys);
    // Input only, no tick.
    void frame(const std::string& keys) { game.frame(keys); }
    void setDrawing(bool on) { drawing = on; }
    // How many input frames each step gives before its tick (1 at first).
    void setFramesPerTick(int frames) { framesPerTick = frames; }

    // Plays the script until it ends or until stop answers true after a
    // tick; returns the ticks played.
    int play(const InputScript& script, const std::function<bool(PlayHarness&)>& stop = nullptr);

    int ticks() const { return tickCount; }
    // "tick x y speedX speedY action" of the cat, for traces and messages.
    std::string catState();

    static void releaseAllKeys() { HeadlessGame::releaseAllKeys(); }

    // A pad with that many sticks of two axes and buttons, all at rest; a
    // second call adds a second pad.
    JOYSTICK_INFO& plugPad(int sticks = 4, int buttons = 11);
    JOYSTICK_INFO& pad(int n = 0) { return joy[n]; }
    // Every pad gone: num_joysticks 0, as after the last one is unplugged.
    static void unplugPads();
    // What the pads' poll answers (0: fresh state; else a failed poll).
    static int pollAnswer;

private:
    HeadlessGame game;
    bool drawing;
    int framesPerTick;
    int tickCount;
};

#endif
