// The title's demo: after some idle seconds on the title, a stored game plays
// in a World of its own (silent, with the recorded items, never touching the
// random generator) under the title's blinking prompt; any key ends it at
// once and leaves the title exactly as it was. The game is the player's best
// run (its recording in the data folder, as bests.cfg names it) or else the
// proven routes shipped in res/demos. Owns the demo's World, sound table,
// controls and recording while it
// plays; borrows the title's World, the image table and the back buffer.
#ifndef POUNCE_TITLEDEMO_H
#define POUNCE_TITLEDEMO_H

#include "FXLib.h"
#include "desktop/Controls.h"
#include "records/Recording.h"

#include <string>

struct BITMAP;
class ImgLib;
class Playback;
class World;

class TitleDemo
{
public:
    // Ten seconds of the title with nothing pressed.
    static constexpr int IDLE_TICKS = 200;

    TitleDemo(World& title, ImgLib& images, BITMAP* buffer, const std::string& dataFolder);
    ~TitleDemo();
    TitleDemo(const TitleDemo&) = delete;
    TitleDemo& operator=(const TitleDemo&) = delete;

    // Once per frame, after the ticks and before the title's input: ticks
    // run, and whether any key or pad button is down. Answers true when the
    // title's input must wait this frame (the demo plays, or the key that
    // ended it is still down).
    bool frame(int ticks, bool anyInput);
    bool isPlaying() const { return demo != nullptr; }
    // Whether the demo's picture has changed since the last draw (a tick or
    // a frame of the demo played), so that an unchanged one is not drawn
    // again; the demo's picture with the title's prompt over it, into the
    // buffer.
    bool hasNewPicture() const { return newPicture; }
    void draw();

    // The shipped routes as one game from the title to the victory.
    static bool shippedGame(Recording& game);

private:
    bool start();
    void stop();

    World& title;
    ImgLib& images;
    BITMAP* buffer;
    std::string dataFolder;
    FXLib silence;
    // The demo's buttons are the recorded ones; its help board names the
    // game's own keys.
    Controls recordedKeys;
    Recording game;
    World* demo;
    Playback* playback;
    int idleTicks;
    int tickBudget;
    bool waitForRelease;
    bool newPicture;
};

#endif
