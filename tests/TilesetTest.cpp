/*
 * Puts Tileset through its refusals, its tile count, its drawing and its flags. Most tests run a
 * table of cases, building a sheet and a Tileset of it, then drawing into a fresh target or
 * loading a flag file. Drawn pixels are checked through originOf, which gives the tile and the
 * place inside it that a pixel was cut from, or against a masked_blit of the same cell. Each sheet
 * is declared before the Tileset that takes its raw pointer, so it is destroyed after it. The flag
 * tests write under the fixture's folder and must enter that folder before loading, as the path
 * they load is relative.
 */
#include "Exception.h"
#include "Tileset.h"

#include "TempFolderTest.h"
#include "TestAllegro.h"
#include "TileFixtures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TilesetTest : public TempFolderTest
{};

// The first row is wrong in both ways and expects the size message, which fixes the order of the
// checks; the null message comes only once the size is good.
TEST_F(TilesetTest, RefusesABadSizeBeforeANullSheet)
{
    BitmapPtr sheet(makeTileSheet(64, 64, 32, 32));
    struct Case
    {
        // Borrowed from the BitmapPtr above, which has to outlive the table.
        BITMAP* sheet;
        int tileW;
        int tileH;
        std::string desc;
    };
    std::vector<Case> cases = {
        {nullptr, 0, 32, "Invalid tile size!"},
        {sheet.get(), 32, 0, "Invalid tile size!"},
        {sheet.get(), -32, 32, "Invalid tile size!"},
        {nullptr, 32, 32, "NULL BITMAP!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tileW << "x" << c.tileH << (c.sheet ? " sheet" : " null"));
        try {
            Tileset tileset(c.sheet, c.tileW, c.tileH);
            // Reached only when the constructor returns; without it a Tileset that took bad
            // arguments would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ("Tileset", e.getName());
            EXPECT_EQ(c.desc, e.getDesc());
        }
    }
}

TEST_F(TilesetTest, CountsOnlyWholeTiles)
{
    struct Case
    {
        int sheetW, sheetH, tileW, tileH, total;
    };
    // Each side is divided on its own and rounded down: 100 x 70 gives 3 x 2 tiles, and 31 x 64
    // gives 0 x 2, so none. The 32 x 16 row catches a swapped width and height: 2 x 3 is 6, while
    // the swap would give 4 x 1.
    std::vector<Case> cases = {
        {512, 512, 32, 32, 256}, {100, 70, 32, 32, 6}, {64, 48, 32, 16, 6}, {31, 64, 32, 32, 0}, {64, 31, 32, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheetW << "x" << c.sheetH << " / " << c.tileW << "x" << c.tileH);
        BitmapPtr sheet(makeTileSheet(c.sheetW, c.sheetH, c.tileW, c.tileH));
        Tileset tileset(sheet.get(), c.tileW, c.tileH);
        EXPECT_EQ(c.tileW, tileset.getTileW());
        EXPECT_EQ(c.tileH, tileset.getTileH());
        EXPECT_EQ(c.total, tileset.getTotalTiles());
    }
}

// Every tile is drawn whole from its own rectangle, masked or not: the four
// corners of the destination name the tile and its own corners, and the
// pixels just around it stay untouched.
TEST_F(TilesetTest, DrawsEachTileFromItsOwnRectangle)
{
    struct Case
    {
        int sheetW, sheetH, tileW, tileH, tile;
    };
    // Tile 5 is the last of both small sheets, one with strips left over at its edges, the other
    // with tiles that are not square. The big sheet stops at 254 because 255 is the empty tile.
    std::vector<Case> cases = {
        {100, 70, 32, 32, 0}, {100, 70, 32, 32, 2}, {100, 70, 32, 32, 3},    {100, 70, 32, 32, 5},
        {64, 48, 32, 16, 3},  {64, 48, 32, 16, 5},  {512, 512, 32, 32, 254},
    };
    for (const Case& c : cases) {
        BitmapPtr sheet(makeTileSheet(c.sheetW, c.sheetH, c.tileW, c.tileH));
        Tileset tileset(sheet.get(), c.tileW, c.tileH);
        for (bool masked : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.sheetW << "x" << c.sheetH << " / " << c.tileW << "x" << c.tileH
                                            << " tile " << c.tile << (masked ? " masked" : " opaque"));
            // A new target for each pass, so pixels left by the opaque drawing cannot hide ones
            // the masked drawing missed.
            BitmapPtr target(makeTileTarget(80, 60));
            const int x = 5, y = 7;
            tileset.render_tile(c.tile, target.get(), x, y, masked);

            // The last column and row inside the tile: 5 + 32 - 1 = 36, so right + 1 is the first
            // pixel outside.
            const int right = x + c.tileW - 1, bottom = y + c.tileH - 1;
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((TileOrigin{c.tile, 0, 0}), originOf(target.get(), x, y));
            EXPECT_EQ((TileOrigin{c.tile, c.tileW - 1, 0}), originOf(target.get(), right, y));
            EXPECT_EQ((TileOrigin{c.tile, 0, c.tileH - 1}), originOf(target.get(), x, bottom));
            EXPECT_EQ((TileOrigin{c.tile, c.tileW - 1, c.tileH - 1}), originOf(target.get(), right, bottom));
            EXPECT_EQ(backgroundPixel(), getpixel(target.get(), x - 1, y));
            EXPECT_EQ(backgroundPixel(), getpixel(target.get(), x, y - 1));
            EXPECT_EQ(backgroundPixel(), getpixel(target.get(), right + 1, bottom));
            EXPECT_EQ(backgroundPixel(), getpixel(target.get(), right, bottom + 1));
        }
    }
}

TEST_F(TilesetTest, MaskedDrawingLeavesTheMaskColourOut)
{
    BitmapPtr sheet(makeTileSheet(64, 32, 32, 16, true));
    Tileset tileset(sheet.get(), 32, 16);

    BitmapPtr opaque(makeTileTarget(40, 20));
    tileset.render_tile(3, opaque.get(), 2, 2, false);
    // Drawn at x = 2, so target pixel 3 is the tile's column 1, which holds the mask colour; the
    // opaque drawing copies it like any other.
    EXPECT_EQ(MASK_COLOR_32, getpixel(opaque.get(), 3, 2));

    BitmapPtr masked(makeTileTarget(40, 20));
    tileset.render_tile(3, masked.get(), 2, 2, true);
    EXPECT_EQ(backgroundPixel(), getpixel(masked.get(), 3, 2));
    // The neighbour in column 2 is drawn, so the masked drawing left out one pixel and not the
    // whole tile.
    EXPECT_EQ((TileOrigin{3, 2, 0}), originOf(masked.get(), 4, 2));
}

// Whatever a tile holds (only the mask colour, no mask colour at all, or
// some), its masked drawing is exactly the library's masked_blit of it, the
// first time and every time after, whole or cut by the clip rectangle.
TEST_F(TilesetTest, MaskedDrawingIsTheMaskedBlitForEveryKindOfTile)
{
    const int size = 8;
    BitmapPtr sheet(create_bitmap(3 * size, size));
    clear_to_color(sheet.get(), MASK_COLOR_32);                                         // tile 0: all mask
    // The corners of rectfill are inclusive, hence the - 1: tile 1 fills columns 8 to 15.
    rectfill(sheet.get(), size, 0, 2 * size - 1, size - 1, makecol(200, 10, 10));       // tile 1: none
    rectfill(sheet.get(), 2 * size, 0, 3 * size - 1, size - 1, makecol(10, 200, 10));   // tile 2: some
    // One pixel of another colour, so that a shifted copy of the otherwise plain tile shows.
    putpixel(sheet.get(), size + 2, 3, makecol(10, 10, 200));
    putpixel(sheet.get(), 2 * size + 5, 6, MASK_COLOR_32);
    Tileset tileset(sheet.get(), size, size);

    struct Case
    {
        int tile, x, y;
    };
    // At (10, -5) the last three rows of tile 2 remain, and its hole at (5, 6) lands on (15, 1),
    // just inside the right edge. At (13, 13) only a 3 x 3 corner is left.
    const std::vector<Case> cases = {
        {0, 4, 4}, {1, 4, 4}, {2, 4, 4}, {1, -3, 10}, {2, 10, -5}, {2, 13, 13},   // cut by the target's edges
    };
    // Both rounds use the same Tileset on new targets, so anything it keeps from a tile's first
    // drawing is put to the test in the second.
    for (int round = 0; round < 2; round++)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << " tile " << c.tile << " at " << c.x << "," << c.y);
            BitmapPtr drawn(makeTileTarget(16, 16));
            BitmapPtr expected(makeTileTarget(16, 16));
            tileset.render_tile(c.tile, drawn.get(), c.x, c.y, true);
            // The sheet is a single row, so a tile's source is simply tile * size across and 0
            // down: tile 2 starts at column 16.
            masked_blit(sheet.get(), expected.get(), c.tile * size, 0, c.x, c.y, size, size);
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++)
                    ASSERT_EQ(getpixel(expected.get(), x, y), getpixel(drawn.get(), x, y)) << x << "," << y;
        }
}

TEST_F(TilesetTest, DrawsNothingForNumbersItDoesNotHoldOrTheEmptyTile)
{
    struct Case
    {
        int sheetW, sheetH, tile;
    };
    // The big sheet holds tiles 0 to 255 and the 100 x 70 one 0 to 5, so 256 and 6 are the first
    // numbers past the end.
    std::vector<Case> cases = {
        {512, 512, EMPTY_TILE},   // the sheet holds a picture at 255, which is never drawn
        {512, 512, 256},        {512, 512, -1}, {100, 70, 6},
        {100, 70, EMPTY_TILE},  {20, 20, 0},   // no whole tile at all
    };
    for (const Case& c : cases) {
        BitmapPtr sheet(makeTileSheet(c.sheetW, c.sheetH, 32, 32));
        Tileset tileset(sheet.get(), 32, 32);
        for (bool masked : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.sheetW << "x" << c.sheetH << " tile " << c.tile << (masked ? " masked" : " opaque"));
            BitmapPtr target(makeTileTarget(40, 40));
            tileset.render_tile(c.tile, target.get(), 0, 0, masked);
            EXPECT_TRUE(isBlank(target.get()));
        }
    }
}

TEST_F(TilesetTest, FlagsComeFromTheFlagFileByteForByte)
{
    std::vector<unsigned char> full(256);
    // The exclusive or gives each tile a different byte and covers all 256 values. Tile 128 gets
    // 218, which would come back as -38 if the bytes were read as signed.
    for (int i = 0; i < 256; i++)
        full[i] = static_cast<unsigned char>(i ^ 0x5a);
    // The 0 in the middle is a flag like the others and must not end the reading.
    std::vector<unsigned char> tenBytes = {6, 7, 8, 0, 1, 2, 3, 4, 5, 9};
    std::vector<unsigned char> longFile = {6, 7, 8, 6, 7, 8, 42, 42, 42};

    BitmapPtr big(makeTileSheet(512, 512, 32, 32));
    BitmapPtr small(makeTileSheet(100, 70, 32, 32));
    struct Case
    {
        const char* name;
        BITMAP* sheet;
        std::vector<unsigned char> file;
        std::vector<int> expected;   // flag of every tile
    };
    std::vector<int> fullExpected(full.begin(), full.end());
    // Tiles past the end of a short file get 255, not 0.
    std::vector<int> tenExpected(256, 255);
    for (int i = 0; i < 10; i++)
        tenExpected[i] = tenBytes[i];
    std::vector<Case> cases = {
        {"a whole file", big.get(), full, fullExpected},
        {"a short file", big.get(), tenBytes, tenExpected},
        {"a long file", small.get(), longFile, {6, 7, 8, 6, 7, 8}},
        {"an empty file", small.get(), {}, {255, 255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one path, so each file must fully replace the last: bytes left from the
        // long file would show up as flags in the empty one's row.
        writeFile(dir + "/res/tileflag.tsf", c.file);
        // Has to be a named object: a temporary would be gone at the semicolon, before the load.
        ScopedCwd cwd(dir);
        Tileset tileset(c.sheet, 32, 32);
        // Written with a slash but asked for with a backslash, so the load has to find the file
        // under that spelling too.
        EXPECT_TRUE(tileset.load_flags_file("res\\tileflag.tsf"));
        // Stops the test on a mismatch, since the loop below would otherwise index past the end of
        // expected.
        ASSERT_EQ(static_cast<int>(c.expected.size()), tileset.getTotalTiles());
        for (int tile = 0; tile < tileset.getTotalTiles(); tile++)
            EXPECT_EQ(c.expected[tile], tileset.getFlag(tile)) << "tile " << tile;
        // A number outside the sheet reads as 0, unlike a tile the file did not reach, which reads
        // as 255.
        EXPECT_EQ(0, tileset.getFlag(-1));
        EXPECT_EQ(0, tileset.getFlag(tileset.getTotalTiles()));
    }
}

// Differs from an empty file, which loads with success and sets every flag to 255.
TEST_F(TilesetTest, AMissingFlagFileLeavesEveryFlagZero)
{
    BitmapPtr sheet(makeTileSheet(100, 70, 32, 32));
    Tileset tileset(sheet.get(), 32, 32);
    ScopedCwd cwd(dir);
    EXPECT_FALSE(tileset.load_flags_file("res\\tileflag.tsf"));
    for (int tile = 0; tile < tileset.getTotalTiles(); tile++)
        EXPECT_EQ(0, tileset.getFlag(tile)) << "tile " << tile;
}

TEST_F(TilesetTest, ASheetWithoutTilesReadsNoFlags)
{
    BitmapPtr sheet(makeTileSheet(20, 20, 32, 32));
    Tileset tileset(sheet.get(), 32, 32);
    writeFile(dir + "/res/tileflag.tsf", {6, 7, 8});
    ScopedCwd cwd(dir);
    EXPECT_TRUE(tileset.load_flags_file("res\\tileflag.tsf"));
    // Tile 0 does not exist here, so the file's first byte, 6, must not come through.
    EXPECT_EQ(0, tileset.getFlag(0));
}

}   // namespace
