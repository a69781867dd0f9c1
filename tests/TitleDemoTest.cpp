// The title's demo: the shipped routes make one game that plays from the
// title to the victory; the demo starts after the idle seconds, ends at once
// on any key, holds the title's input until that key is let go, and leaves
// the title as it was and the random generator untouched.
#include "headless/PlayHarness.h"
#include "records/Playback.h"
#include "records/TitleDemo.h"
#include "GameDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
TEST(TitleDemo, TheShippedGamePlaysFromTheTitleToTheVictory)
{
    PlayHarness h(gameDir());
    Recording game;
    ASSERT_TRUE(TitleDemo::shippedGame(game));
    {
        Playback playback(h.world(), game);
        while (!playback.finished())
            playback.playFrame();
    }
    EXPECT_EQ(WS_YOU_WIN, h.world().getGameState());
    EXPECT_EQ(3, h.cat().getLives());
}

TEST(TitleDemo, StartsWhenIdleEndsOnAKeyAndLeavesTheTitleAsItWas)
{
    PlayHarness h(gameDir(), 5);
    World& title = h.world();
    std::srand(5);
    const int firstDraw = std::rand();
    std::srand(5);

    TitleDemo demo(title, h.images(), h.screen(), "");
    for (int t = 1; t < TitleDemo::IDLE_TICKS; t++)
        EXPECT_FALSE(demo.frame(1, false));
    EXPECT_FALSE(demo.isPlaying());
    EXPECT_TRUE(demo.frame(1, false)) << "ten idle seconds";
    ASSERT_TRUE(demo.isPlaying());

    // Well into the first level; a frame without a tick has nothing new.
    for (int t = 0; t < 200; t++) {
        title.animate();
        EXPECT_TRUE(demo.frame(1, false));
        EXPECT_TRUE(demo.hasNewPicture());
        demo.draw();
        EXPECT_TRUE(demo.frame(0, false));
        EXPECT_FALSE(demo.hasNewPicture());
    }
    ASSERT_TRUE(demo.isPlaying());

    EXPECT_TRUE(demo.frame(0, true)) << "the key that ends the demo is not the title's";
    EXPECT_FALSE(demo.isPlaying());
    EXPECT_TRUE(demo.frame(1, true)) << "still held";
    EXPECT_FALSE(demo.frame(1, false));

    EXPECT_EQ(WS_START, title.getGameState());
    EXPECT_EQ(-1, title.getLevelIndex());
    EXPECT_EQ(3, h.cat().getLives());
    EXPECT_EQ(nullptr, title.getLevel());
    EXPECT_EQ(firstDraw, std::rand()) << "the demo drew from the game's random generator";
}

TEST(TitleDemo, AKeyOrTheHelpKeepsTheTitleIdleTimeAtZero)
{
    PlayHarness h(gameDir());
    TitleDemo demo(h.world(), h.images(), h.screen(), "");
    for (int t = 0; t < 3 * TitleDemo::IDLE_TICKS; t++)
        demo.frame(1, t % 150 == 0);
    EXPECT_FALSE(demo.isPlaying());
    h.frame("");
    key[KEY_F1] = 1;
    h.world().userInput();
    ASSERT_TRUE(h.world().isHelpShown());
    for (int t = 0; t < 2 * TitleDemo::IDLE_TICKS; t++)
        demo.frame(1, false);
    EXPECT_FALSE(demo.isPlaying()) << "over the help";
}

// The demo's play view is the player's: without the item and level beside
// the lives, the demo shows none either.
TEST(TitleDemo, PlaysWithThePlayersView)
{
    std::vector<int> corners[2];
    for (bool hud : {true, false}) {
        SCOPED_TRACE(hud);
        PlayHarness h(gameDir());
        h.world().setPlayHud(hud);
        TitleDemo demo(h.world(), h.images(), h.screen(), "");
        for (int t = 0; t <= TitleDemo::IDLE_TICKS; t++)
            demo.frame(1, false);
        ASSERT_TRUE(demo.isPlaying());
        for (int t = 0; t < 40; t++)
            demo.frame(1, false);
        ASSERT_TRUE(demo.isPlaying());
        demo.draw();
        // The item's place right of the room of three lives.
        for (int y = 10; y < 42; y++)
            for (int x = 112; x < 144; x++)
                corners[hud].push_back(getpixel(h.screen(), x, y));
    }
    EXPECT_NE(corners[0], corners[1]);
}

}
