// The assists: a slower game is the same game with its ticks further apart
// (a replay paced like the game's loop at half speed shows exactly the
// pictures it shows at full speed), lives that never run out keep the game
// from ending, and the play view marks an assist while it is on.
#include "desktop/PlayOptions.h"
#include "desktop/Settings.h"
#include "headless/PlayHarness.h"
#include "records/Playback.h"
#include "records/Recording.h"
#include "records/TitleDemo.h"
#include "GameDir.h"
#include "TestPictures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const int TICK_MS = 50;
const int DISPLAY_HZ = 60;

// The shipped game played back the way the game's loop paces a replay: a
// display frame every 1/60 s, the timer's ticks at the speed's interval,
// the recorded frames the ticks allow, and a picture drawn whenever the
// World has a new one. Answers the pictures; frames counts the display
// frames it took.
std::vector<std::uint64_t> pacedReplay(int speed, int ticksToPlay, long& frames)
{
    PlayHarness h(gameDir());
    Recording game;
    EXPECT_TRUE(TitleDemo::shippedGame(game));   // from the game's folder
    Playback playback(h.world(), game);
    const long tickUs = 1000L * PlayOptions::tickInterval(TICK_MS, speed);
    const long frameUs = 1000000L / DISPLAY_HZ;
    long now = 0;
    long nextTick = tickUs;
    int budget = 0;
    int ticks = 0;
    std::vector<std::uint64_t> pictures;
    frames = 0;
    while (!playback.finished() && ticks < ticksToPlay) {
        now += frameUs;
        frames++;
        for (; nextTick <= now; nextTick += tickUs) {
            budget++;
            ticks++;
        }
        playback.play(budget);
        if (h.world().hasNewPicture()) {
            h.world().render();
            pictures.push_back(pictureHash(h.screen()));
        }
    }
    return pictures;
}

TEST(Assists, TheTickIntervalGrowsAsTheSpeedFalls)
{
    EXPECT_EQ(50, PlayOptions::tickInterval(TICK_MS, 100));
    EXPECT_EQ(55, PlayOptions::tickInterval(TICK_MS, 90));
    EXPECT_EQ(71, PlayOptions::tickInterval(TICK_MS, 70));
    EXPECT_EQ(100, PlayOptions::tickInterval(TICK_MS, 50));
    // A speed out of its range is full speed, never a stalled game.
    EXPECT_EQ(50, PlayOptions::tickInterval(TICK_MS, 0));
    EXPECT_EQ(50, PlayOptions::tickInterval(TICK_MS, 500));
}

TEST(Assists, AHalfSpeedReplayShowsEveryPictureOfTheFullSpeedOne)
{
    const int TICKS = 600;   // the title, the first level and into the second
    long fullFrames = 0;
    long halfFrames = 0;
    const std::vector<std::uint64_t> full = pacedReplay(100, TICKS, fullFrames);
    const std::vector<std::uint64_t> half = pacedReplay(50, TICKS, halfFrames);
    ASSERT_GT(full.size(), 300u);
    ASSERT_EQ(full.size(), half.size());
    for (std::size_t i = 0; i < full.size(); i++)
        ASSERT_EQ(full[i], half[i]) << "first different picture: " << i;
    // The same pictures over twice the display frames.
    EXPECT_NEAR(2.0, static_cast<double>(halfFrames) / fullFrames, 0.01);
}

TEST(Assists, SettingsGiveTheAssistsAndTheCommandLineTheSpeed)
{
    Settings none("");
    const PlayOptions plain = PlayOptions::read(none, 0);
    EXPECT_EQ(100, plain.speed);
    EXPECT_FALSE(plain.infiniteLives || plain.ghost || plain.timer);

    Settings chosen("");
    chosen.setInt("play", "speed", 60);
    chosen.setBool("play", "infinite_lives", true);
    chosen.setBool("play", "timer", true);
    const PlayOptions read = PlayOptions::read(chosen, 0);
    EXPECT_EQ(60, read.speed);
    EXPECT_TRUE(read.infiniteLives);
    EXPECT_TRUE(read.timer);
    EXPECT_FALSE(read.ghost);
    EXPECT_EQ(80, PlayOptions::read(chosen, 80).speed);
}

// Restarts cost lives: three end the game, unless lives never run out.
TEST(Assists, LivesThatNeverRunOutKeepThePlayerPlaying)
{
    for (bool infinite : {false, true}) {
        SCOPED_TRACE(infinite ? "infinite lives" : "three lives");
        PlayHarness h(gameDir());
        h.world().setAssists(100, infinite);
        h.startLevel(LEVEL_1, ITEM_HOOK);
        for (int death = 0; death < 5 && h.world().getGameState() == WS_PLAYING; death++) {
            h.step("X");
            for (int t = 0; t < 40; t++)
                h.step("");
        }
        EXPECT_EQ(infinite ? WS_PLAYING : WS_GAME_OVER, h.world().getGameState());
        if (infinite) {
            EXPECT_EQ(3, h.cat().getLives());
        }
    }
}

// The mark is a small word in the top right corner and nothing else.
TEST(Assists, ThePlayViewMarksAnAssistInItsCornerOnly)
{
    PlayHarness h(gameDir());
    h.startLevel(LEVEL_1, ITEM_SHOVEL);
    World& world = h.world();
    world.render();
    BITMAP* plain = create_bitmap(h.screen()->w, h.screen()->h);
    blit(h.screen(), plain, 0, 0, 0, 0, plain->w, plain->h);
    world.setAssists(50, true);
    EXPECT_TRUE(world.isAssisted());
    EXPECT_TRUE(world.hasNewPicture());
    world.render();
    int changed = 0;
    for (int y = 0; y < plain->h; y++)
        for (int x = 0; x < plain->w; x++)
            if (getpixel(plain, x, y) != getpixel(h.screen(), x, y)) {
                changed++;
                ASSERT_LT(y, 24) << x << "," << y;
                ASSERT_GT(x, plain->w / 2) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
    destroy_bitmap(plain);
}

}
