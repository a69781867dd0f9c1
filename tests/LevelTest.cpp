/*
 * Builds levels from small map, sheet and flag files written to a temporary folder, first directly
 * and then through the factory. A Level made directly throws what its parts refuse, while the
 * factory turns a failed load into a null result and a message to a replaceable sink. The tests
 * read that sink through a recorder, which has to be in place before createLevel is called.
 * Relative paths are resolved from the working directory, so a test writes its files and enters
 * the folder before it builds a level.
 */
#include "Exception.h"
#include "ImgLib.h"
#include "Level.h"
#include "LevelFactory.h"
#include "Map.h"
#include "Tileset.h"
#include "Viewport.h"

#include "TempFolderTest.h"
#include "TestAllegro.h"
#include "TileFixtures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Collects what createLevel tells the player, and puts the message box back.
class MessageRecorder
{
public:
    // The old sink is saved in the initialiser list, before the body replaces it, so the
    // destructor can put back whatever was there.
    MessageRecorder() : previous(LevelFactory::messageSink)
    {
        // The list is static and outlives each recorder, so messages of an earlier test would be
        // counted here without this.
        messages().clear();
        LevelFactory::messageSink = record;
    }
    ~MessageRecorder() { LevelFactory::messageSink = previous; }
    // A copy would restore the sink a second time, perhaps while another recorder is listening.
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Static because the sink is a plain function pointer: record gets the text and no object, so
    // it needs a list it can reach without one.
    static std::vector<std::string>& messages()
    {
        static std::vector<std::string> recorded;
        return recorded;
    }

private:
    static void record(const char* text) { messages().push_back(text); }
    LevelFactory::MessageSink previous;
};

// Gives each test a sheet of 512 × 512 pixels, which at 32 × 32 a tile makes 16 × 16 = 256 tiles.
class LevelTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        sheet.reset(makeTileSheet(512, 512, 32, 32));
    }
    // A cols × rows map whose solid layer holds tile 20 everywhere and whose
    // flag plane carries the spawn flag at the given cells.
    static std::vector<unsigned char> mapWithSpawns(int cols, int rows, const std::vector<std::pair<int, int>>& spawns)
    {
        MapPlanes planes(cols, rows, 20);
        for (const auto& cell : spawns)
            planes.at(MAP_FLAG_PLANE, cell.first, cell.second) = MAPFLAG_SPAWN;
        // Written after the spawns and as a plain assignment, so a spawn asked for at (0, 0) would
        // be replaced by the exit.
        planes.at(MAP_FLAG_PLANE, 0, 0) = MAPFLAG_EXIT;
        return planes.file();
    }

    // The fixture owns the sheet and hands levels a bare pointer, so it has to outlive them; a
    // level local to a test body is gone before the fixture is.
    BitmapPtr sheet;
};

// The search goes down a column before it moves right: of (7, 0) and (2, 14) it takes (2, 14),
// where a search by rows would take (7, 0). The last cell, (19, 15) of 20 × 16, shows that the
// search covers the whole map, and a map without a spawn gives (0, 0).
TEST_F(LevelTest, FindsTheSpawnCellColumnByColumn)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> spawns;
        int spawnX, spawnY;
    };
    std::vector<Case> cases = {
        {"one spawn", {{5, 11}}, 5, 11},
        {"the topmost in a column", {{3, 8}, {3, 2}}, 3, 2},
        {"the leftmost column", {{7, 0}, {2, 14}}, 2, 14},
        {"the last cell", {{19, 15}}, 19, 15},
        {"no spawn", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir + "/res/l1.map", mapWithSpawns(20, 16, c.spawns));
        ScopedCwd cwd(dir);
        Level level("res\\l1.map", sheet.get(), 32, 32, nullptr);
        EXPECT_EQ(c.spawnX, level.getSpawnX());
        EXPECT_EQ(c.spawnY, level.getSpawnY());
    }
}

TEST_F(LevelTest, BuildsItsPartsOverTheSheetAndTheFlagFile)
{
    writeFile(dir + "/res/l1.map", mapWithSpawns(20, 16, {}));
    // The flag file holds one byte for each tile number. With 21 bytes it ends at tile 20, the
    // tile that fills the solid layer, so tile 21 is the first one beyond it.
    std::vector<unsigned char> flags(21, 0);
    flags[20] = TILEFLAG_DIGGABLE;
    writeFile(dir + "/res/tileflag.tsf", flags);
    ScopedCwd cwd(dir);

    Level withFlags("res\\l1.map", sheet.get(), 32, 32, "res\\tileflag.tsf");
    ASSERT_NE(nullptr, withFlags.getMap());
    ASSERT_NE(nullptr, withFlags.getViewport());
    // The viewport must look at the level's own map and not a second one, or changed tiles would
    // not show in it.
    EXPECT_EQ(withFlags.getMap(), withFlags.getViewport()->getMap());
    EXPECT_EQ(20, withFlags.getMap()->getMapCols());
    EXPECT_EQ(32, withFlags.getMap()->getTileset()->getTileW());
    EXPECT_EQ(256, withFlags.getMap()->getTileset()->getTotalTiles());
    EXPECT_EQ(TILEFLAG_DIGGABLE, withFlags.getMap()->getTileFlag(LAYER_SOLID, 3, 3));
    EXPECT_EQ(255, withFlags.getMap()->getTileset()->getFlag(21));   // the file is short
    // The camera starts as the whole map at its corner.
    EXPECT_EQ(0, withFlags.getViewport()->getViewX());
    // 20 columns and 16 rows of 32 pixels make 640 × 512.
    EXPECT_EQ(640, withFlags.getViewport()->getViewW());
    EXPECT_EQ(512, withFlags.getViewport()->getViewH());

    // Without a flag file tile 21 has flag 0, unlike the 255 it gets when a file is there but too
    // short.
    Level withoutFlags("res\\l1.map", sheet.get(), 32, 32, nullptr);
    EXPECT_EQ(0, withoutFlags.getMap()->getTileFlag(LAYER_SOLID, 3, 3));
    EXPECT_EQ(0, withoutFlags.getMap()->getTileset()->getFlag(21));

    // A flag file that is named but missing is no error: the level is built and the flag is 0, as
    // with nullptr.
    Level missingFlags("res\\l1.map", sheet.get(), 32, 32, "res\\nothing.tsf");
    EXPECT_EQ(0, missingFlags.getMap()->getTileFlag(LAYER_SOLID, 3, 3));
}

// Each row spoils one argument and leaves the others good, so the class name in the exception
// tells which part refused. The constructor lets the exception through unchanged.
TEST_F(LevelTest, PassesOnWhatItsPartsRefuse)
{
    writeFile(dir + "/res/l1.map", mapWithSpawns(4, 4, {}));
    struct Case
    {
        const char* name;
        const char* mapFile;
        BITMAP* sheet;
        int tileW;
        std::string className, desc;
    };
    std::vector<Case> cases = {
        {"a bad tile size", "res\\l1.map", sheet.get(), 0, "Tileset", "Invalid tile size!"},
        {"no sheet", "res\\l1.map", nullptr, 32, "Tileset", "NULL BITMAP!!!"},
        {"no map file", "res\\l9.map", sheet.get(), 32, "Map", "Couldn't load MAP!"},
    };
    ScopedCwd cwd(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Level level(c.mapFile, c.sheet, c.tileW, 32, nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // className is a std::string, so this compares the text and not two char pointers.
            EXPECT_EQ(c.className, e.getName());
            EXPECT_EQ(c.desc, e.getDesc());
        }
    }
}

// Level n gets 9 + n columns and its spawn at (n, n + 1), so level 2 is 11 wide with its spawn at
// (2, 3). A map mixed up with another one shows in both.
class LevelFactoryTest : public LevelTest
{
protected:
    // The game's res folder: the 512 × 512 sheet, the flag file and three maps
    // told apart by their widths (10, 11 and 12 columns).
    void SetUp() override
    {
        LevelTest::SetUp();
        std::string sheetPath = dir + "/res/tileset.bmp";
        writeFile(dir + "/res/tileflag.tsf", std::vector<unsigned char>(256, TILEFLAG_EXPLODABLE));
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its sheet.
        ASSERT_EQ(0, save_bmp(sheetPath.c_str(), sheet.get(), nullptr));
        for (int n = 1; n <= 3; n++)
            writeFile(dir + "/res/l" + std::to_string(n) + ".map", mapWithSpawns(9 + n, 8, {{n, n + 1}}));
    }

    // As a member it listens from before SetUp until the fixture is destroyed, so a message from
    // any createLevel in the test is recorded.
    MessageRecorder recorder;
};

// A plain TEST, since the fixture's recorder would already have replaced the default sink. The
// inner block ends the recorder's life before the last check.
TEST(LevelFactoryMessageTest, TellsThroughTheMessageBoxUnlessATestListens)
{
    EXPECT_EQ(&LevelFactory::showMessageBox, LevelFactory::messageSink);
    {
        MessageRecorder recorder;
        EXPECT_NE(&LevelFactory::showMessageBox, LevelFactory::messageSink);
    }
    EXPECT_EQ(&LevelFactory::showMessageBox, LevelFactory::messageSink);
}

// A null image table is the caller's mistake and is thrown from the constructor, not sent to the
// message sink.
TEST_F(LevelFactoryTest, RefusesANullImageTable)
{
    try {
        LevelFactory factory(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("LevelFactory", e.getName());
        EXPECT_STREQ("Image Library can't be null", e.getDesc());
    }
}

TEST_F(LevelFactoryTest, BuildsEachLevelFromItsOwnMap)
{
    ScopedCwd cwd(dir);
    // Declared before the factory, which holds on to its address, and so destroyed after it.
    ImgLib images;
    LevelFactory factory(&images);
    const LEVEL_ENUM levels[] = {LEVEL_1, LEVEL_2, LEVEL_3};
    for (int n = 1; n <= 3; n++) {
        SCOPED_TRACE(testing::Message() << "level " << n);
        // createLevel returns a bare pointer that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<Level> level(factory.createLevel(levels[n - 1]));
        ASSERT_NE(nullptr, level);
        EXPECT_EQ(9 + n, level->getMap()->getMapCols());
        EXPECT_EQ(n, level->getSpawnX());
        EXPECT_EQ(n + 1, level->getSpawnY());
        EXPECT_EQ(32, level->getMap()->getTileset()->getTileW());
        EXPECT_EQ(32, level->getMap()->getTileset()->getTileH());
        EXPECT_EQ(TILEFLAG_EXPLODABLE, level->getMap()->getTileFlag(LAYER_SOLID, 1, 1));
    }
    EXPECT_TRUE(MessageRecorder::messages().empty());
}

// The map's exception ends inside createLevel: the caller sees null and the sink gets the
// description. The failure leaves nothing behind that stops levels 1 and 3, and they add no
// message.
TEST_F(LevelFactoryTest, AMissingMapIsToldAndTheOtherLevelsStillBuild)
{
    std::remove((dir + "/res/l2.map").c_str());
    ScopedCwd cwd(dir);
    ImgLib images;
    LevelFactory factory(&images);

    EXPECT_EQ(nullptr, factory.createLevel(LEVEL_2));
    EXPECT_EQ(std::vector<std::string>{"Couldn't load MAP!"}, MessageRecorder::messages());
    EXPECT_NE(nullptr, images.getImg(IMG_TILESET)) << "the sheet stays loaded";

    std::unique_ptr<Level> first(factory.createLevel(LEVEL_1));
    std::unique_ptr<Level> third(factory.createLevel(LEVEL_3));
    EXPECT_NE(nullptr, first);
    EXPECT_NE(nullptr, third);
    EXPECT_EQ(1u, MessageRecorder::messages().size());
}

// The failure is not remembered or told just once: three calls give three messages, with the text
// Tileset uses for a null sheet.
TEST_F(LevelFactoryTest, AMissingSheetIsToldForEveryLevel)
{
    std::remove((dir + "/res/tileset.bmp").c_str());
    ScopedCwd cwd(dir);
    ImgLib images;
    LevelFactory factory(&images);
    for (LEVEL_ENUM level : {LEVEL_1, LEVEL_2, LEVEL_3})
        EXPECT_EQ(nullptr, factory.createLevel(level));
    EXPECT_EQ(std::vector<std::string>(3, "NULL BITMAP!!!"), MessageRecorder::messages());
}

// A value that names no level asks for nothing: the sheet removed afterwards
// is still missing when a real level asks for it.
TEST_F(LevelFactoryTest, ANumberWithoutALevelGivesNothingSilently)
{
    ScopedCwd cwd(dir);
    ImgLib images;
    LevelFactory factory(&images);
    // The levels count from 0 to 2, so 3 and -1 are the nearest values on either side.
    EXPECT_EQ(nullptr, factory.createLevel(static_cast<LEVEL_ENUM>(3)));
    EXPECT_EQ(nullptr, factory.createLevel(static_cast<LEVEL_ENUM>(-1)));
    EXPECT_TRUE(MessageRecorder::messages().empty());

    std::remove((dir + "/res/tileset.bmp").c_str());
    EXPECT_EQ(nullptr, factory.createLevel(LEVEL_1));
    EXPECT_EQ(std::vector<std::string>{"NULL BITMAP!!!"}, MessageRecorder::messages());
}

// Two levels from one file share no map: a tile erased in the first is still 20 in the second.
TEST_F(LevelFactoryTest, TwoBuildsOfOneLevelAreIndependent)
{
    ScopedCwd cwd(dir);
    ImgLib images;
    LevelFactory factory(&images);
    std::unique_ptr<Level> first(factory.createLevel(LEVEL_1));
    std::unique_ptr<Level> second(factory.createLevel(LEVEL_1));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first->getMap(), second->getMap());

    first->getMap()->setTile(EMPTY_TILE, LAYER_SOLID, 4, 3);
    EXPECT_EQ(EMPTY_TILE, first->getMap()->getTile(LAYER_SOLID, 4, 3));
    EXPECT_EQ(20, second->getMap()->getTile(LAYER_SOLID, 4, 3));

    // A rebuild reads the file again and brings the erased tile back.
    first.reset(factory.createLevel(LEVEL_1));
    // The new level is built before reset deletes the old one, so both exist for a moment.
    EXPECT_EQ(20, first->getMap()->getTile(LAYER_SOLID, 4, 3));
}

}   // namespace
