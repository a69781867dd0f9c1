#include "shell/PlayScreen.h"

#include "desktop/Controls.h"
#include "desktop/Display.h"
#include "desktop/PlayOptions.h"
#include "desktop/ScreenNotes.h"
#include "desktop/Settings.h"
#include "levels/GameChoice.h"
#include "menus/LevelSelect.h"
#include "menus/MenuKeys.h"
#include "records/Playback.h"
#include "records/RecordsSession.h"
#include "records/TitleDemo.h"
#include "shell/ScreenStack.h"

#include <allegro.h>

#include <string>

namespace {

const char* const DEMO_MARK = "DEMO";
const char* const REPLAY_MARK = "REPLAY";
const char* const REPLAY_OVER_NOTE = "End of the replay: your turn";
const int REPLAY_OVER_TICKS = 40;

}

PlayScreen::PlayScreen(const ShellParts& shellParts, ScreenStack& screens, GameChoice& levelChoice)
    : parts(shellParts), stack(screens), choice(levelChoice), title(*this), pause(*this)
{}

void PlayScreen::takeViewSettings()
{
    World& world = *parts.world;
    world.setPlayHud(parts.settings->getBool("view", "play_hud", true));
    world.setLookAhead(parts.settings->getBool("view", "look_ahead", false));
    world.setCentreSmallLevels(parts.settings->getBool("view", "centre_small_levels", false));
}

void PlayScreen::applyPlayerSettings()
{
    parts.controls->loadBindings(*parts.settings);
    World& world = *parts.world;
    world.setAssists(parts.playOptions->speed, parts.playOptions->infiniteLives);
    world.setHelpHint(true);
    world.setTitleOverlay(&title.menu());
    world.setPauseOverlay(&pause.menu());
    takeViewSettings();
}

bool PlayScreen::done() const
{
    return parts.world->getGameState() == WS_QUIT;
}

// A window in the background pauses play, which waits for the player to
// come back; a replay plays on: its pauses are the recorded ones.
void PlayScreen::focusLost()
{
    if (parts.records->replay())
        return;
    focusWasLost = true;
    parts.world->setPaused(true);
}

int PlayScreen::runTicks(int due)
{
    frameFocusLost = focusWasLost;
    focusWasLost = false;
    if (parts.records->replay()) {
        use = FRAME_TAKEN;
        showOverlay(use);
        return replayFrame(due);
    }
    frameTicks = runWorldTicks(due);
    use = playFrame(frameTicks);
    showOverlay(use);
    return frameTicks;
}

int PlayScreen::runWorldTicks(int due)
{
    if (due > MAX_TICKS_IN_A_ROW)
        due = MAX_TICKS_IN_A_ROW;
    World& world = *parts.world;
    int run = 0;
    for (; run < due && world.getGameState() != WS_QUIT; run++) {
        parts.records->beforeTick();
        world.animate();
        parts.records->afterTick();
        parts.notes->tick();
        if (world.getGameState() == WS_START)
            title.menu().tick();
    }
    return run;
}

// One frame of a replay: the recorded frames the ticks due allow (a frame
// that waits on more ticks than a stall lets run in a row still comes).
// Esc stops the replay; once it is over the player plays on.
int PlayScreen::replayFrame(int due)
{
    if (key[KEY_ESC]) {
        parts.world->setGameState(WS_QUIT);
        return 0;
    }
    Playback& playback = *parts.records->replay();
    const int cap = playback.nextTicks() > MAX_TICKS_IN_A_ROW ? playback.nextTicks() : MAX_TICKS_IN_A_ROW;
    replayTicks += due;
    if (replayTicks > cap)
        replayTicks = cap;
    const int before = replayTicks;
    playback.play(replayTicks);
    for (int i = replayTicks; i < before; i++)
        parts.notes->tick();
    if (playback.finished()) {
        parts.records->replayOver();
        // The player plays on with the assists of their own choice.
        parts.world->setAssists(parts.playOptions->speed, parts.playOptions->infiniteLives);
        parts.notes->showNote(REPLAY_OVER_NOTE, REPLAY_OVER_TICKS);
    }
    return before - replayTicks;
}

// What the frame's input goes to, once the ticks have run. On the title the
// demo may take the frame; Esc still quits.
PlayScreen::FrameUse PlayScreen::playFrame(int ticks)
{
    World& world = *parts.world;
    frameMenuInput = parts.menuKeys->read();
    const WORLD_STATE state = world.getGameState();
    // The cursor rests on Play whenever the title comes back.
    if (state == WS_START && shownState != WS_START) {
        title.menu().reset();
        GameSetUp line;
        if (choice.titleBack(line))
            setUpGame(line);
    }
    // A key held from play into the game over acts only once let go.
    const bool gameOverNow = state == WS_GAME_OVER && shownState != WS_GAME_OVER;
    shownState = state;
    if (state == WS_GAME_OVER && continuePressed(gameOverNow)) {
        continueAfterGameOver();
        return FRAME_TAKEN;
    }
    if (!key[KEY_ESC] && parts.records->demo().frame(ticks, Controls::anyInputDown())) {
        title.menu().reset();
        return FRAME_TAKEN;
    }
    if (releaseAwaited)
        releaseAwaited = parts.menuKeys->pickOrBackHeld();
    if (releaseAwaited && state == WS_START)
        return FRAME_TAKEN;
    if (state == WS_START && !world.isHelpShown())
        return FRAME_TITLE;
    const bool paused = state == WS_PLAYING && world.isPaused();
    // The band's cursor rests on Resume whenever play pauses.
    if (paused && !pauseShown)
        pause.menu().reset();
    pauseShown = paused;
    if (paused && !world.isHelpShown() && !releaseAwaited)
        return FRAME_PAUSE;
    return FRAME_PLAY;
}

// The title's menu or the pause band goes over the World for the frame's
// input, or neither.
void PlayScreen::showOverlay(FrameUse frameUse)
{
    stack.popAbove(*this);
    if (frameUse == FRAME_TITLE)
        stack.push(title);
    else if (frameUse == FRAME_PAUSE)
        stack.push(pause);
}

void PlayScreen::input()
{
    if (use == FRAME_PLAY)
        worldInput(releaseAwaited ? PICK_BUTTONS : 0, 0);
}

void PlayScreen::worldInput(unsigned heldBack, unsigned added)
{
    Controls& controls = *parts.controls;
    const bool takeOver = heldBack != 0 || added != 0;
    if (takeOver) {
        controls.read();
        controls.playBack(true, (controls.buttonMask() & ~heldBack) | added);
    }
    parts.records->beforeInput();
    parts.world->userInput();
    parts.records->afterInput(frameTicks, frameFocusLost);
    if (takeOver)
        controls.playBack(false);
}

void PlayScreen::worldInputToTitle()
{
    Controls& controls = *parts.controls;
    controls.read();
    controls.playBack(true, controls.buttonMask() & ~PICK_BUTTONS);
    parts.records->beforeInput();
    parts.world->userInput();
    parts.world->setGameState(WS_START);
    parts.records->afterInput(frameTicks, frameFocusLost);
    controls.playBack(false);
}

void PlayScreen::screenLeft()
{
    screenShown = true;
    releaseAwaited = true;
    parts.menuKeys->holdAll();
    title.menu().reset();
}

// The World and the records set for a game of these levels from first to
// last with the item; nothing starts yet.
void PlayScreen::setUpGame(const GameSetUp& setUp)
{
    World& world = *parts.world;
    world.setOwnLevels(setUp.levels.maps);
    world.setLevelTunes(setUp.levels.tunes);
    world.setLevelRange(setUp.first, setUp.last);
    world.setItemChoice(setUp.item);
    parts.records->switchLevels(setUp.levels.hashes, setUp.levels.progressSet, setUp.item != World::ITEM_RANDOM,
                                setUp.levels.packName);
}

void PlayScreen::startPick(const LevelSet& set, const LevelPick& pick)
{
    setUpGame(choice.pick(set, pick.first, pick.last, pick.item));
}

// The game over screen's item key: the same set again from the furthest
// level reached, with fresh lives.
void PlayScreen::continueAfterGameOver()
{
    const LevelSet played = choice.playedSet();
    LevelSelect levels({played}, Settings::dataFolder());
    const LevelPick pick = levels.continueAt(0);
    parts.world->setGameState(WS_START);
    startPick(played, pick);
}

// The item key, down now and up before: read from the keys themselves, since
// the World reads the controls only when it takes its input.
bool PlayScreen::continuePressed(bool justShown)
{
    if (justShown)
        itemWasDown = true;
    parts.controls->read();
    const bool down = parts.controls->isDown(BUTTON_ITEM);
    const bool pressed = down && !itemWasDown;
    itemWasDown = down;
    return pressed;
}

// An unchanged picture is neither drawn nor copied again: the window keeps
// showing it. On the title screen that leaves a new picture only when the
// prompt blinks, in play one per tick and per key that changes the play
// view. A note that comes or goes is a new picture: the game's is drawn
// again under it.
bool PlayScreen::hasNewPicture() const
{
    TitleDemo& demo = parts.records->demo();
    parts.notes->setMark(demo.isPlaying() ? DEMO_MARK : parts.records->replay() ? REPLAY_MARK : "");
    const bool notesChanged = parts.notes->changed();
    if (demo.isPlaying())
        return demo.hasNewPicture() || notesChanged;
    // Once the demo is over, the title comes back.
    return demoShown || screenShown || notesChanged || parts.world->hasNewPicture();
}

// The World's picture, or the demo's; on the game over, the key that
// continues the set at the furthest level reached, beside the prompt.
void PlayScreen::draw(BITMAP* buffer)
{
    World& world = *parts.world;
    TitleDemo& demo = parts.records->demo();
    if (demo.isPlaying()) {
        demo.draw();
        demoShown = true;
    } else {
        demoShown = false;
        screenShown = false;
        world.render();
        if (world.getGameState() == WS_GAME_OVER && !world.isHelpShown()) {
            const std::string hint = parts.controls->keyName(BUTTON_ITEM) + ": continue";
            textprintf_ex(buffer, world.getFont(), 8, 295, makecol(255, 255, 255), -1, "%s", hint.c_str());
        }
    }
    parts.notes->draw(buffer, world.getFont());
}
