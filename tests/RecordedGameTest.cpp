// A game recorded while it is played plays back with every frame the same:
// the whole game from the title through a restart (a death), the three
// levels and their changes to the victory screen, at one, three and seven
// input frames per tick, recorded by the game's Recorder, written to text,
// read back and played by Playback into a World seeded differently. So does
// a game the level select started further on, or with an item, or played
// with lives that never run out: the playback's World begins as the
// recorded one did, whatever it was set to.
#include "records/ItemNames.h"
#include "headless/PlayHarness.h"
#include "records/Playback.h"
#include "records/Recorder.h"
#include "records/Recording.h"
#include "GameDir.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// Plays like the game's loop: per tick the tick, then framesPerTick input
// frames, each drawn and hashed. The script's keys go down in the last frame
// before the tick (so that every tick sees the keys the script gives it).
class RecordedPlay
{
public:
    RecordedPlay(PlayHarness& h, int framesPerTick) : h(h), recorder(h.world()), framesPerTick(framesPerTick) {}

    void tick(const std::string& keys)
    {
        for (int f = 0; f < framesPerTick; f++) {
            const int ticks = f == 0 && started ? 1 : 0;
            for (int t = 0; t < ticks; t++)
                h.world().animate();
            recorder.beforeInput();
            h.frame(f == framesPerTick - 1 ? keys : held);
            recorder.afterInput(ticks, false);
            started = true;
            if (firstRecorded < 0 && h.world().getGameState() != WS_START)
                firstRecorded = static_cast<long>(hashes.size());
            h.world().render();
            hashes.push_back(pictureHashText(h.screen()));
        }
        held = keys;
    }
    void ticks(int n, const std::string& keys)
    {
        for (int i = 0; i < n; i++)
            tick(keys);
    }
    // A level's proven script, until the game leaves play.
    void level(LEVEL_ENUM level)
    {
        const InputScript script = InputScript::load(
            routePath("l" + std::to_string(level + 1) + "-" + itemName(h.cat().getCurItem()) + ".txt"));
        for (const auto& run : script.runs)
            for (int i = 0; i < run.first && h.world().getGameState() == WS_PLAYING; i++)
                tick(run.second);
        // The script's last keys act in the tick after them.
        for (int i = 0; i < 2 && h.world().getGameState() == WS_PLAYING; i++)
            tick("");
    }

    PlayHarness& h;
    Recorder recorder;
    int framesPerTick;
    bool started = false;
    std::string held;          // the keys of the frames before the last
    long firstRecorded = -1;   // the frame of the title's Space
    std::vector<std::string> recordedHashes() const
    {
        return std::vector<std::string>(hashes.begin() + firstRecorded, hashes.end());
    }
    std::vector<std::string> hashes;
};

// The frames of the recording played back, as the play above hashes them:
// only the frames from the title's Space on are recorded.
std::vector<std::string> playBack(const Recording& recording, unsigned seed, WORLD_STATE& end)
{
    PlayHarness h(gameDir(), seed);
    std::vector<std::string> hashes;
    {
        Playback playback(h.world(), recording);
        while (!playback.finished()) {
            playback.playFrame();
            h.world().render();
            hashes.push_back(pictureHashText(h.screen()));
        }
    }
    end = h.world().getGameState();
    return hashes;
}

Recording throughText(const Recording& recording)
{
    Recording read;
    std::string error;
    EXPECT_TRUE(Recording::fromText(recording.toText(), Recording::levelFingerprint(), read, error)) << error;
    return read;
}

// The recording ends with the frame that ended the game.
void expectSameFrames(const std::vector<std::string>& recorded, const std::vector<std::string>& played)
{
    ASSERT_LE(played.size(), recorded.size());
    for (std::size_t f = 0; f < played.size(); f++)
        ASSERT_EQ(recorded[f], played[f]) << "first different frame: " << f;
}

const int FRAMES_PER_TICK[] = {1, 3, 7};

TEST(RecordedGame, AWholeGameToVictoryPlaysBackFrameForFrame)
{
    for (int framesPerTick : FRAMES_PER_TICK) {
        SCOPED_TRACE(std::to_string(framesPerTick) + " frames per tick");
        PlayHarness h(gameDir(), 25);
        RecordedPlay play(h, framesPerTick);
        play.ticks(3, "");
        play.tick("S");
        play.tick("");
        // The proven routes are proven at one frame per tick; at more, the
        // game goes wherever they lead it, through levels or deaths.
        for (int n = 0; n < 3 && h.world().getGameState() == WS_PRELEVEL; n++) {
            play.tick("S");
            play.tick("");
            play.level(static_cast<LEVEL_ENUM>(n));
        }
        if (framesPerTick == 1) {
            ASSERT_EQ(WS_YOU_WIN, h.world().getGameState());
        }
        const WORLD_STATE reached = h.world().getGameState();
        play.ticks(2, "E");
        ASSERT_EQ(WS_QUIT, h.world().getGameState());
        play.recorder.endOfGame();
        ASSERT_TRUE(play.recorder.hasGame());
        const Recording recording = throughText(play.recorder.takeGame());
        if (framesPerTick == 1) {
            EXPECT_EQ(3u, recording.getDraws().size());
        }

        WORLD_STATE end = WS_START;
        const std::vector<std::string> played = playBack(recording, 7, end);
        // The recorded Esc is not played: the last picture stays on screen.
        EXPECT_EQ(reached, end);
        EXPECT_EQ(recording.totalFrames(), static_cast<long>(played.size()));
        expectSameFrames(play.recordedHashes(), played);
    }
}

// Deaths (a fall off the level's route and restarts) to the game over, which
// ends the recording; the random draws of a playback are the recorded ones,
// never rand()'s.
TEST(RecordedGame, DeathsToTheGameOverPlayBackFrameForFrame)
{
    for (int framesPerTick : FRAMES_PER_TICK) {
        SCOPED_TRACE(std::to_string(framesPerTick) + " frames per tick");
        PlayHarness h(gameDir(), 3);
        RecordedPlay play(h, framesPerTick);
        play.tick("S");
        play.tick("");
        play.tick("S");
        for (int life = 0; life < 3; life++) {
            play.ticks(15, life == 1 ? "RS" : "R");
            play.tick("X");
            play.ticks(40, "L");
        }
        ASSERT_EQ(WS_GAME_OVER, h.world().getGameState());
        ASSERT_TRUE(play.recorder.hasGame());
        const Recording recording = throughText(play.recorder.takeGame());

        std::srand(11);
        const int expected = std::rand();
        WORLD_STATE end = WS_START;
        const std::vector<std::string> played = playBack(recording, 11, end);   // the harness seeds 11 again
        EXPECT_EQ(WS_GAME_OVER, end);
        EXPECT_EQ(expected, std::rand());
        EXPECT_EQ(recording.totalFrames(), static_cast<long>(played.size()));
        expectSameFrames(play.recordedHashes(), played);
    }
}

// The games the level select and the options make: where the title's Space
// starts them, the item, and lives that never run out from the start or
// switched on or off in the middle (as the pause menu's options do, between
// two frames).
struct StartedGame
{
    const char* name;
    int first;
    int last;
    int item;
    bool livesKept;
    int switchAfterDeath;   // the lives assist switched after this death (from 0); -1 never
    WORLD_STATE end;        // after four deaths
};

TEST(RecordedGame, GamesStartedElsewhereOrWithAssistsPlayBackFrameForFrame)
{
    const StartedGame cases[] = {
        {"level 2 on, items drawn", 1, -1, World::ITEM_RANDOM, false, -1, WS_GAME_OVER},
        {"level 3 on, lives never run out", 2, -1, World::ITEM_RANDOM, true, -1, WS_PLAYING},
        {"practice of level 2 with the rocket", 1, 1, ITEM_ROCKETLAUNCHER, false, -1, WS_GAME_OVER},
        {"level 2 on, lives kept until the second death", 1, -1, World::ITEM_RANDOM, true, 1, WS_PLAYING},
        {"level 1, lives kept from the first death", 0, -1, World::ITEM_RANDOM, false, 0, WS_PLAYING},
    };
    const int deaths = 4;
    for (const StartedGame& c : cases) {
        SCOPED_TRACE(c.name);
        PlayHarness h(gameDir(), 5);
        h.world().setLevelRange(c.first, c.last);
        h.world().setItemChoice(c.item);
        h.world().setAssists(World::FULL_SPEED, c.livesKept);
        RecordedPlay play(h, 3);
        play.tick("S");
        play.tick("");
        play.tick("S");
        ASSERT_EQ(WS_PLAYING, h.world().getGameState());
        ASSERT_EQ(c.first, h.world().getLevelIndex());
        if (c.item != World::ITEM_RANDOM) {
            ASSERT_EQ(c.item, h.cat().getCurItem());
        }
        for (int death = 0; death < deaths && h.world().getGameState() == WS_PLAYING; death++) {
            play.ticks(15, "R");
            play.tick("X");
            play.ticks(40, "L");
            if (death == c.switchAfterDeath)
                h.world().setAssists(World::FULL_SPEED, !h.world().livesNeverRunOut());
        }
        const WORLD_STATE reached = h.world().getGameState();
        const int livesLeft = h.cat().getLives();
        ASSERT_EQ(c.end, reached);
        if (reached == WS_PLAYING)
            play.ticks(2, "E");
        ASSERT_TRUE(play.recorder.hasGame());
        const Recording recording = throughText(play.recorder.takeGame());
        EXPECT_EQ(c.first, recording.getStart().first);
        EXPECT_EQ(c.last, recording.getStart().last);
        EXPECT_EQ(c.item, recording.getStart().item);

        // The playback's World is set as the title's usual game is.
        PlayHarness replay(gameDir(), 9);
        std::vector<std::string> played;
        {
            Playback playback(replay.world(), recording);
            while (!playback.finished()) {
                playback.playFrame();
                replay.world().render();
                played.push_back(pictureHashText(replay.screen()));
            }
        }
        EXPECT_EQ(reached, replay.world().getGameState());
        EXPECT_EQ(c.first, replay.world().getLevelIndex());
        EXPECT_EQ(livesLeft, replay.cat().getLives());
        EXPECT_EQ(recording.totalFrames(), static_cast<long>(played.size()));
        expectSameFrames(play.recordedHashes(), played);
    }
}

}
