// Pause: only play pauses; while paused no tick and no play key moves
// anything, the play view shows the overlay, and going on continues exactly:
// a replayed level with pauses in the middle goes through the same states
// and pictures, tick by tick, as without them. The help board holds play the
// same way, in the air and with a shot flying.
#include "headless/PlayHarness.h"
#include "Projectile.h"
#include "Viewport.h"
#include "GameDir.h"
#include "TestPictures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::vector<std::string> keysPerTick(const InputScript& script)
{
    std::vector<std::string> keys;
    for (const auto& run : script.runs)
        keys.insert(keys.end(), run.first, run.second == "-" ? "" : run.second);
    return keys;
}

std::vector<std::string> keysPerTick(const std::string& replay)
{
    return keysPerTick(InputScript::load(routePath(replay)));
}

// Everything a play tick can move.
std::string playStateOf(PlayHarness& h)
{
    std::ostringstream out;
    Cat& cat = h.cat();
    World& world = h.world();
    out << world.getGameState() << " cat " << cat.getX() << "," << cat.getY() << " " << cat.getSpeedX() << ","
        << cat.getSpeedY() << " " << cat.getAction() << " lives " << cat.getLives();
    if (Projectile* p = cat.getProjectile())
        out << " shot " << p->getX() << "," << p->getY();
    if (Level* level = world.getLevel())
        out << " view " << level->getViewport()->getViewX() << "," << level->getViewport()->getViewY();
    return out.str();
}

// Everything a tick can move, and the picture drawn after it.
std::string stateOf(PlayHarness& h)
{
    return std::to_string(h.world().getTickCounter()) + " " + playStateOf(h) + " picture " +
           std::to_string(pictureHash(h.screen()));
}

// Plays the replay's first ticks and answers the state after each. Before
// each tick listed in pauseBefore the game is paused with P, the keys are
// mashed for a while, all let go, and P goes on with that tick's keys.
std::vector<std::string> playWithPauses(const std::vector<std::string>& keys, int ticks,
                                        const std::vector<int>& pauseBefore)
{
    PlayHarness h(gameDir());
    h.setDrawing(true);
    h.startLevel(LEVEL_1, ITEM_HOOK);
    std::vector<std::string> trace;
    size_t nextPause = 0;
    for (int t = 0; t < ticks; t++) {
        if (nextPause < pauseBefore.size() && pauseBefore[nextPause] == t) {
            nextPause++;
            h.frame("P");
            EXPECT_TRUE(h.world().isPaused());
            const std::string frozen = stateOf(h);
            for (const char* mash : {"R", "RS", "LC", "UC", "S", "", "L"})
                for (int i = 0; i < 5; i++)
                    h.step(mash);
            EXPECT_TRUE(h.world().isPaused());
            h.frame("");
            h.world().render();
            EXPECT_NE(frozen, stateOf(h)) << "the overlay is not drawn";
            h.frame(keys[t] + "P");
            EXPECT_FALSE(h.world().isPaused());
        } else {
            h.frame(keys[t]);
        }
        h.world().animate();
        h.world().render();
        trace.push_back(stateOf(h));
    }
    return trace;
}

// A pause point whose previous tick held neither Space nor C: the player
// who lets every key go while paused then finds the same latches as one who
// never paused.
int pausePointFrom(const std::vector<std::string>& keys, int from)
{
    int t = from;
    while (keys[t - 1].find_first_of("SC") != std::string::npos)
        t++;
    return t;
}

TEST(WorldPauseTest, PausesInTheMiddleChangeNoTickOfAReplayedLevel)
{
    const std::vector<std::string> keys = keysPerTick("l1-hook.txt");
    const int ticks = static_cast<int>(keys.size());
    const std::vector<int> pauses = {pausePointFrom(keys, 1), pausePointFrom(keys, ticks / 3),
                                     pausePointFrom(keys, ticks / 2), pausePointFrom(keys, ticks - 20)};

    const std::vector<std::string> plain = playWithPauses(keys, ticks, {});
    const std::vector<std::string> paused = playWithPauses(keys, ticks, pauses);
    ASSERT_EQ(plain.size(), paused.size());
    for (size_t t = 0; t < plain.size(); t++)
        ASSERT_EQ(plain[t], paused[t]) << "tick " << t;
}

// A moment of level 1 played with these keys at which every tick moves
// something.
struct Moment
{
    const char* what;
    std::vector<std::string> keys;   // per tick
    PLAYER_ITEM item;
    bool (*reached)(Cat& cat);
};

// F1 as a frame of its own: the help opens or closes and nothing else acts.
void pressHelp(PlayHarness& h)
{
    PlayHarness::releaseAllKeys();
    key[KEY_F1] = 1;
    h.world().userInput();
    key[KEY_F1] = 0;
}

// Plays the keys' ticks and answers the play state and picture after each. With a moment, the help opens before the first tick after it is
// reached whose previous keys held neither Space nor C (so that the frames
// of the help leave the latches as they were), stays up over ticks of mashed
// keys in which nothing in play may move, and closes again before that
// tick's keys; openedAt tells the tick.
std::vector<std::string> playWithHelp(const std::vector<std::string>& keys, PLAYER_ITEM item, const Moment* moment,
                                      int* openedAt)
{
    PlayHarness h(gameDir());
    h.setDrawing(true);
    h.startLevel(LEVEL_1, item);
    std::vector<std::string> trace;
    bool opened = false;
    for (size_t t = 0; t < keys.size(); t++) {
        if (moment && !opened && t > 0 && moment->reached(h.cat()) &&
            keys[t - 1].find_first_of("SC") == std::string::npos) {
            opened = true;
            *openedAt = static_cast<int>(t);
            pressHelp(h);
            EXPECT_TRUE(h.world().isHelpShown());
            const std::string held = playStateOf(h);
            std::string moved;
            for (const char* mash : {"R", "L", "U", "C", "RUC", "X", "P", "LU", ""})
                for (int i = 0; i < 2 && moved.empty(); i++) {
                    h.step(mash);
                    if (playStateOf(h) != held)
                        moved = playStateOf(h);
                }
            EXPECT_TRUE(moved.empty()) << "play moved under the help board from\n  " << held << "\nto\n  " << moved;
            EXPECT_TRUE(h.world().isHelpShown());
            h.frame("");
            pressHelp(h);
            EXPECT_FALSE(h.world().isHelpShown());
        }
        h.step(keys[t]);
        trace.push_back(playStateOf(h) + " picture " + std::to_string(pictureHash(h.screen())));
    }
    EXPECT_TRUE(!moment || opened) << "the replay never reached the moment";
    return trace;
}

TEST(HelpBoard, HoldsPlayInTheAirOnTheRopeAndWithAShotFlyingAndPlayGoesOnAsBefore)
{
    const std::vector<std::string> hookRoute = keysPerTick("l1-hook.txt");
    const Moment moments[] = {
        {"mid-jump", hookRoute, ITEM_HOOK,
         [](Cat& cat) { return cat.getAction() == ACTION_JUMP && cat.getSpeedX() != 0 && cat.getSpeedY() < 0; }},
        {"hook flying", hookRoute, ITEM_HOOK,
         [](Cat& cat) { return cat.getProjectile() && cat.getProjectile()->getType() == MISSILE_HOOK; }},
        {"on the rope", hookRoute, ITEM_HOOK, [](Cat& cat) { return cat.getAction() == ACTION_ROPE; }},
        // Fired from the spawn, the rocket flies for a while before a wall.
        {"rocket in flight", keysPerTick(InputScript::parse("1 C\n40 -\n")), ITEM_ROCKETLAUNCHER,
         [](Cat& cat) { return cat.getProjectile() != nullptr; }},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.what);
        int openedAt = -1;
        const std::vector<std::string> plain = playWithHelp(moment.keys, moment.item, nullptr, nullptr);
        const std::vector<std::string> helped = playWithHelp(moment.keys, moment.item, &moment, &openedAt);
        EXPECT_EQ(plain.size(), helped.size());
        for (size_t t = 0; t < plain.size() && t < helped.size(); t++)
            if (plain[t] != helped[t]) {
                ADD_FAILURE() << "tick " << t << " differs, the help opened before tick " << openedAt << ":\n  "
                              << plain[t] << "\n  " << helped[t];
                break;
            }
    }
}

class PauseRules : public testing::Test
{
protected:
    PauseRules() : h(gameDir()) { h.setDrawing(true); }
    PlayHarness h;
};

TEST_F(PauseRules, OnlyPlayPausesAndEveryStateChangeEndsAPause)
{
    for (WORLD_STATE state : {WS_START, WS_GAME_OVER, WS_YOU_WIN}) {
        h.world().setGameState(state);
        h.world().setPaused(true);
        EXPECT_FALSE(h.world().isPaused()) << state;
        h.frame("P");
        h.frame("");
        EXPECT_FALSE(h.world().isPaused()) << state;
    }

    h.startLevel(LEVEL_1, ITEM_SHOVEL);
    h.world().setPaused(true);
    ASSERT_TRUE(h.world().isPaused());
    h.world().setGameState(WS_PLAYING);   // a restart of the level
    EXPECT_FALSE(h.world().isPaused());

    h.world().setPaused(true);
    h.frame("E");
    EXPECT_EQ(WS_QUIT, h.world().getGameState()) << "Esc quits while paused";
}

TEST_F(PauseRules, EachPressTogglesOnceAndThePauseKeyDoesToo)
{
    h.startLevel(LEVEL_1, ITEM_SHOVEL);
    struct Row
    {
        int keyCode;
        bool pausedAfter;
    };
    // Held keys act once; a key let go acts again.
    const Row rows[] = {{KEY_P, true},     {KEY_P, true},     {0, true}, {KEY_P, false},    {0, false},
                        {KEY_PAUSE, true}, {KEY_PAUSE, true}, {0, true}, {KEY_PAUSE, false}};
    int i = 0;
    for (const Row& row : rows) {
        PlayHarness::releaseAllKeys();
        if (row.keyCode)
            key[row.keyCode] = 1;
        h.world().userInput();
        EXPECT_EQ(row.pausedAfter, h.world().isPaused()) << "row " << i++;
    }
    PlayHarness::releaseAllKeys();
}

TEST_F(PauseRules, ThePausedViewShowsItsBandAndIsANewPicture)
{
    h.startLevel(LEVEL_1, ITEM_SHOVEL);
    h.step("");
    h.world().render();
    const int black = makecol(0, 0, 0);
    const int before = getpixel(h.screen(), 2, 125);
    ASSERT_NE(black, before);
    EXPECT_FALSE(h.world().hasNewPicture());

    h.world().setPaused(true);
    EXPECT_TRUE(h.world().hasNewPicture());
    h.world().render();
    EXPECT_EQ(black, getpixel(h.screen(), 2, 125));

    h.world().setPaused(false);
    EXPECT_TRUE(h.world().hasNewPicture());
    h.world().render();
    EXPECT_EQ(before, getpixel(h.screen(), 2, 125));
}

}
