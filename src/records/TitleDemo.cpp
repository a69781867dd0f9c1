/*
 * Counts idle ticks on the title and, when enough have passed, plays a recording in a second World
 * that shares the images and the back buffer but has a muted sound table. frame() drives it all:
 * it starts the demo, feeds it ticks, ends it, and tells the caller whether to keep input from the
 * title. A set demo pointer is what marks the demo as playing.
 */
#include "records/TitleDemo.h"

#include "Cat.h"
#include "desktop/Controls.h"
#include "files/ResPath.h"
#include "records/Bests.h"
#include "records/InputScript.h"
#include "records/Playback.h"
#include "World.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The routes of the shipped game and the items they were found with.
struct Route
{
    const char* file;
    PLAYER_ITEM item;
};
const Route SHIPPED_ROUTES[] = {
    {"res/demos/l1-hook.txt", ITEM_HOOK},
    {"res/demos/l2-shovel.txt", ITEM_SHOVEL},
    {"res/demos/l3-rocket.txt", ITEM_ROCKETLAUNCHER},
};

const unsigned JUMP = 1u << BUTTON_JUMP;

}

TitleDemo::TitleDemo(World& title, ImgLib& images, BITMAP* buffer, const std::string& dataFolder)
    : title(title), images(images), buffer(buffer), dataFolder(dataFolder), demo(nullptr), playback(nullptr),
      idleTicks(0), tickBudget(0), waitForRelease(false), newPicture(false)
{
    silence.setMusicMuted(true);
    silence.setFxVolume(0);
}

TitleDemo::~TitleDemo()
{
    // The demo's World uses the silent sound table, so it goes before the sounds are unloaded.
    stop();
    silence.unloadAll();
}

// One tick per route line, as the routes were proven: the title's Space, a
// tick, the pre-level's Space, a tick, the route, two ticks for its last keys
// to act; the items in the order of the routes.
bool TitleDemo::shippedGame(Recording& out)
{
    out.clear();
    out.addFrame(0, JUMP);
    for (const Route& route : SHIPPED_ROUTES) {
        InputScript script;
        std::string error;
        // One unreadable route gives up the whole game, and out is then left partly filled.
        if (!InputScript::readFile(localPath(route.file), script, error))
            return false;
        out.addDraw(route.item);
        out.addFrame(1, 0);
        out.addFrame(1, JUMP);
        out.addFrame(1, 0);
        for (const auto& run : script.runs) {
            unsigned buttons = 0;
            lettersButtons(run.second, buttons);
            // A run of 3 becomes three frames of one tick each with the same buttons.
            for (int t = 0; t < run.first; t++)
                out.addFrame(1, buttons);
        }
        out.addFrame(1, 0);
        out.addFrame(1, 0);
    }
    return true;
}

bool TitleDemo::start()
{
    std::string error;
    Recording best;
    const std::string bestRun = Bests::recordingPath(dataFolder, Bests::RUN_KEY);
    // A best run that is missing or does not load falls back to the shipped routes without a
    // message.
    if (!bestRun.empty() && Recording::load(bestRun, best, error))
        game = best;
    else if (!shippedGame(game))
        return false;
    try {
        demo = new World(&images, &silence, buffer, false);
        demo->setControls(&recordedKeys);
        // The demo's play view is the player's.
        demo->setPlayHud(title.getPlayHud());
        demo->setLookAhead(title.getLookAhead());
        demo->setCentreSmallLevels(title.getCentreSmallLevels());
    } catch (...) {
        // Without a World there is no demo, and the title simply stays.
        demo = nullptr;
        return false;
    }
    playback = new Playback(*demo, game);
    tickBudget = 0;
    newPicture = true;
    return true;
}

// The Playback works on the demo's World, so it is deleted first. Calling this with no demo does
// no harm, as both pointers are null.
void TitleDemo::stop()
{
    delete playback;
    playback = nullptr;
    delete demo;
    demo = nullptr;
    idleTicks = 0;
}

bool TitleDemo::frame(int ticks, bool anyInput)
{
    if (demo) {
        // The title leaving WS_START ends the demo too, even with no key down.
        if (anyInput || title.getGameState() != WS_START) {
            stop();
            waitForRelease = anyInput;
            return waitForRelease;
        }
        // Ticks pile up until the next recorded frame is due; play() takes what it uses out of the
        // budget.
        tickBudget += ticks;
        if (playback->play(tickBudget) > 0 || ticks > 0)
            newPicture = true;
        const WORLD_STATE state = demo->getGameState();
        if (playback->finished() || state == WS_GAME_OVER || state == WS_YOU_WIN || state == WS_QUIT)
            stop();
        // Still true on the frame in which the demo finishes, so the title gets its input from the
        // next one.
        return true;
    }
    if (waitForRelease) {
        // The key that ended the demo must not also act on the title, so input waits until nothing
        // is held.
        waitForRelease = anyInput;
        return waitForRelease;
    }
    if (title.getGameState() != WS_START || title.isHelpShown() || anyInput) {
        idleTicks = 0;
        return false;
    }
    idleTicks += ticks;
    if (idleTicks < IDLE_TICKS)
        return false;
    // Cleared before the attempt, so a demo that cannot start is tried again only after another
    // full IDLE_TICKS.
    idleTicks = 0;
    return start();
}

void TitleDemo::draw()
{
    if (!demo)
        return;
    // The prompt is drawn second, so that it lies over the demo's picture in the shared buffer.
    demo->render();
    title.renderTitlePrompt();
    newPicture = false;
}
