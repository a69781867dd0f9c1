// Every frame of recorded playthroughs, drawn by the real game through the
// play harness and hashed, against the hashes recorded when the drawing code
// was still written the plain way: any change to how frames are drawn must
// leave every pixel of every frame as it was. And the same playthroughs at
// the pace of the main loop, several frames to a tick: whenever the World
// says its picture is unchanged (so the loop neither draws nor copies it),
// drawing it anyway gives exactly the picture already shown.
//
// The playthroughs are tests/frames/<name>.txt; their hashes are
// tests/frames/<name>.hashes, one line per run of equal frames:
// "<hash> <frames>", with the title's menu and the play view as the game
// starts (the item and level beside the lives); <name>.plain.hashes are the
// same frames without the play view's additions (no item and level, no
// look-ahead), which must stay the frames the play view always drew. To
// record them anew, run this suite with POUNCE_RECORD_FRAMES set to the
// folder to write them into.
#include "headless/PlayHarness.h"
#include "menus/TitleMenu.h"
#include "GameDir.h"
#include "TestPictures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Playthrough
{
    const char* name;
    bool fromTitle;   // else straight into level 1 with the item
    PLAYER_ITEM item;
};

const Playthrough PLAYTHROUGHS[] = {
    {"title", true, ITEM_SHOVEL},
    {"l1-hook", false, ITEM_HOOK},
    {"l1-rocket", false, ITEM_ROCKETLAUNCHER},
    {"l1-shovel", false, ITEM_SHOVEL},
};

std::string framesDir()
{
    return std::string(POUNCE_SOURCE_DIR) + "/tests/frames/";
}

// The play view's additions: as the game starts, or none.
enum View
{
    GAME_VIEW,
    PLAIN_VIEW
};

std::string hashesFile(const std::string& dir, const Playthrough& playthrough, View view)
{
    return dir + playthrough.name + (view == PLAIN_VIEW ? ".plain.hashes" : ".hashes");
}

// One hash per frame: the first frame before any input, then one per tick.
std::vector<std::string> playAndHash(const Playthrough& playthrough, View view)
{
    PlayHarness game(gameDir());
    TitleMenu menu;
    game.world().setTitleOverlay(&menu);
    if (view == PLAIN_VIEW) {
        game.world().setPlayHud(false);
        game.world().setLookAhead(false);
    }
    if (!playthrough.fromTitle)
        game.startLevel(LEVEL_1, playthrough.item);
    game.setDrawing(true);
    std::vector<std::string> hashes;
    game.world().render();
    hashes.push_back(pictureHashText(game.screen()));
    const InputScript script = InputScript::load(framesDir() + playthrough.name + ".txt");
    game.play(script, [&hashes](PlayHarness& g) {
        hashes.push_back(pictureHashText(g.screen()));
        return false;
    });
    return hashes;
}

std::string runsOf(const std::vector<std::string>& hashes)
{
    std::ostringstream text;
    for (size_t i = 0; i < hashes.size();) {
        size_t j = i;
        while (j < hashes.size() && hashes[j] == hashes[i])
            j++;
        text << hashes[i] << ' ' << (j - i) << '\n';
        i = j;
    }
    return text.str();
}

std::vector<std::string> readRuns(const std::string& path)
{
    std::vector<std::string> hashes;
    std::ifstream in(path);
    std::string hash;
    size_t count;
    while (in >> hash >> count)
        hashes.insert(hashes.end(), count, hash);
    return hashes;
}

// The main loop runs at the display's 70 Hz, the ticks at 20 Hz.
const int FRAMES_PER_TICK = 3;

TEST(FrameHashes, APictureSaidUnchangedIsTheOneShown)
{
    for (const Playthrough& playthrough : PLAYTHROUGHS) {
        SCOPED_TRACE(playthrough.name);
        PlayHarness game(gameDir());
        TitleMenu menu;
        game.world().setTitleOverlay(&menu);
        if (!playthrough.fromTitle)
            game.startLevel(LEVEL_1, playthrough.item);
        World& world = game.world();
        const InputScript script = InputScript::load(framesDir() + playthrough.name + ".txt");

        // Keys change a frame after a tick, so that their own effect on the
        // picture is not hidden behind the tick's.
        std::string shown;
        std::string keys;
        int frames = 0;
        int newPictures = 0;
        for (const auto& run : script.runs)
            for (int tick = 0; tick < run.first; tick++)
                for (int f = 0; f < FRAMES_PER_TICK; f++) {
                    if (f == 0)
                        world.animate();
                    else
                        keys = run.second;
                    game.frame(keys);
                    const bool fresh = world.hasNewPicture();
                    world.render();
                    const std::string picture = pictureHashText(game.screen());
                    if (!fresh) {
                        ASSERT_EQ(shown, picture) << "frame " << frames << ", " << game.catState();
                    }
                    newPictures += fresh;
                    shown = picture;
                    frames++;
                }
        // Most frames need no new picture: the saving is real.
        EXPECT_LT(newPictures, frames / 2);
    }
}

// On the title screen only the prompt's blink makes a new picture: after the
// first drawing, one at tick 6 (it goes) and one at tick 12 (it comes back).
TEST(FrameHashes, TheTitleHasANewPictureOnlyWhenThePromptBlinks)
{
    PlayHarness game(gameDir());
    TitleMenu menu;
    World& world = game.world();
    world.setTitleOverlay(&menu);
    EXPECT_TRUE(world.hasNewPicture());
    world.render();
    std::vector<int> newAt;
    for (int tick = 1; tick <= 24; tick++) {
        world.animate();
        game.frame("");
        if (world.hasNewPicture()) {
            newAt.push_back(tick);
            world.render();
        }
    }
    EXPECT_EQ((std::vector<int>{6, 12, 18, 24}), newAt);
    // A move of the menu's cursor is a new picture too, at once.
    menu.menu().setCursor(TITLE_OPTIONS);
    EXPECT_TRUE(world.hasNewPicture());
}

void expectRecordedFrames(View view)
{
    const char* recordDir = std::getenv("POUNCE_RECORD_FRAMES");
    for (const Playthrough& playthrough : PLAYTHROUGHS) {
        SCOPED_TRACE(playthrough.name);
        const std::vector<std::string> hashes = playAndHash(playthrough, view);

        if (recordDir) {
            std::ofstream(hashesFile(std::string(recordDir) + "/", playthrough, view)) << runsOf(hashes);
            continue;
        }
        const std::vector<std::string> expected = readRuns(hashesFile(framesDir(), playthrough, view));
        ASSERT_EQ(expected.size(), hashes.size()) << "frames played";
        for (size_t frame = 0; frame < hashes.size(); frame++)
            ASSERT_EQ(expected[frame], hashes[frame]) << "first different frame: " << frame;
    }
}

TEST(FrameHashes, EveryFrameOfThePlaythroughsIsAsRecorded)
{
    expectRecordedFrames(GAME_VIEW);
}

TEST(FrameHashes, WithoutThePlayViewsAdditionsEveryFrameIsAsItAlwaysWas)
{
    expectRecordedFrames(PLAIN_VIEW);
}

// The item and level beside the lives: drawn in their corner and nowhere
// else, in every frame of play, and never on the screens.
const int HUD_LEFT = 110;
const int HUD_RIGHT = 260;
const int HUD_TOP = 8;
const int HUD_BOTTOM = 44;

TEST(FrameHashes, TheItemAndLevelChangeOnlyTheirCorner)
{
    for (const Playthrough& playthrough : PLAYTHROUGHS) {
        SCOPED_TRACE(playthrough.name);
        PlayHarness game(gameDir());
        if (!playthrough.fromTitle)
            game.startLevel(LEVEL_1, playthrough.item);
        World& world = game.world();
        BITMAP* screen = game.screen();
        std::unique_ptr<BITMAP, decltype(&destroy_bitmap)> plain(create_bitmap(screen->w, screen->h), destroy_bitmap);
        int playFrames = 0;
        const InputScript script = InputScript::load(framesDir() + playthrough.name + ".txt");
        game.play(script, [&](PlayHarness& g) {
            world.setPlayHud(false);
            world.render();
            blit(screen, plain.get(), 0, 0, 0, 0, screen->w, screen->h);
            world.setPlayHud(true);
            world.render();
            int inCorner = 0;
            int outside = 0;
            for (int y = 0; y < screen->h; y++)
                for (int x = 0; x < screen->w; x++) {
                    const bool same = getpixel(screen, x, y) == getpixel(plain.get(), x, y);
                    const bool corner = x >= HUD_LEFT && x < HUD_RIGHT && y >= HUD_TOP && y < HUD_BOTTOM;
                    (corner ? inCorner : outside) += !same;
                }
            EXPECT_EQ(0, outside) << "pixels changed outside the corner at tick " << g.ticks();
            const bool playing = world.getGameState() == WS_PLAYING && world.getLevel();
            EXPECT_EQ(playing, inCorner > 0) << "tick " << g.ticks();
            playFrames += playing;
            return ::testing::Test::HasFailure();
        });
        EXPECT_GT(playFrames, 100);
    }
}

}
