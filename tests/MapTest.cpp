/*
 * Loads small map files built byte by byte and checks what Map answers about them: cells, flags,
 * sizes, refusals, edits, searches and drawn pixels. Most tests build the bytes by hand or with
 * MapPlanes, pass them through the fixture's load(), which writes the file and constructs the Map
 * from it, and then compare cell by cell with numbers worked out from the cell's position. The
 * drawing tests add a map whose tile numbers give away their cell, so a pixel read back from the
 * target tells which cell was drawn there. Tables of cases run on fresh maps or fresh targets
 * wherever one case could disturb the next.
 */
#include "Exception.h"
#include "Map.h"
#include "Tileset.h"

#include "TempFolderTest.h"
#include "TestAllegro.h"
#include "TileFixtures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test a temporary folder and a tileset in which all 256 byte values name a tile. Tests
// that need another tile size or count pass their own tileset to load().
class MapTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // 512 / 32 = 16 tiles each way, 256 in all, so no byte in a map file is out of range for
        // this sheet, EMPTY_TILE included.
        sheet.reset(makeTileSheet(512, 512, 32, 32, true));
        tileset = std::make_unique<Tileset>(sheet.get(), 32, 32);
    }
    // Writes the bytes as the map file and loads it over the given tileset.
    std::unique_ptr<Map> load(const std::vector<unsigned char>& bytes, Tileset* over = nullptr)
    {
        // The file is written by its full path but opened by the relative "res\\l1.map", so the
        // working folder has to be the temporary one before the Map is constructed. A second
        // load() in the same test overwrites the first file.
        writeFile(dir + "/res/l1.map", bytes);
        ScopedCwd cwd(dir);
        // The map keeps the tileset's plain pointer and hands it back from getTileset(), so a
        // tileset passed as over must outlive the returned map.
        return std::make_unique<Map>(over ? over : tileset.get(), "res\\l1.map");
    }

    // Declared before the tileset, which was built from its raw pointer: members are destroyed in
    // reverse order, so the bitmap goes last.
    BitmapPtr sheet;
    std::unique_ptr<Tileset> tileset;
};

// A 3 × 2 map whose every byte is its own file offset: any byte read into the
// wrong plane, row or column shows as a wrong number.
TEST_F(MapTest, ReadsThePlanesInFileOrder)
{
    // The header is the column count, then the row count. The planes start at offset 2, so the
    // byte pushed for each offset lands exactly there and equals it.
    std::vector<unsigned char> bytes = {3, 2};
    for (int offset = MAP_HEADER_BYTES; offset < MAP_HEADER_BYTES + MAP_PLANES * 6; offset++)
        bytes.push_back(static_cast<unsigned char>(offset));
    bytes.push_back(99);   // after the flag plane: ignored
    std::unique_ptr<Map> map = load(bytes);

    EXPECT_EQ(3, map->getMapCols());
    EXPECT_EQ(2, map->getMapRows());
    // Worked by hand: the solid plane is the second, so row 1 of it is the file's row 1 * 2 + 1 =
    // 3, and 2 + 3 * 3 + 2 = 13.
    EXPECT_EQ(13, map->getTile(LAYER_SOLID, 2, 1));
    // Listed in the order their planes lie in the file, so the index p is also the plane number in
    // the formula below.
    const GRAPHIC_LAYER layers[] = {LAYER_BACKGROUND, LAYER_SOLID, LAYER_FOREGROUND};
    for (int row = 0; row < 2; row++)
        for (int col = 0; col < 3; col++) {
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
            for (int p = 0; p < 3; p++)
                EXPECT_EQ(2 + (p * 2 + row) * 3 + col, map->getTile(layers[p], col, row)) << "plane " << p;
            // The flag plane follows the same formula, with its own plane number in place of p.
            EXPECT_EQ(2 + (MAP_FLAG_PLANE * 2 + row) * 3 + col, map->getMapFlag(col, row));
        }
}

TEST_F(MapTest, MeasuresItselfInTheTilesetsTiles)
{
    // Tiles of 32 × 16 are not square on purpose: width and height swapped would give 80 × 96
    // instead of 160 × 48.
    BitmapPtr wide(makeTileSheet(64, 64, 32, 16));
    Tileset flat(wide.get(), 32, 16);
    MapPlanes planes(5, 3, 0);
    std::unique_ptr<Map> map = load(planes.file(), &flat);
    EXPECT_EQ(5 * 32, map->getMapW());
    EXPECT_EQ(3 * 16, map->getMapH());
    EXPECT_EQ(&flat, map->getTileset());
}

TEST_F(MapTest, AShortFileReadsEmptyCellsForTheMissingBytes)
{
    // A 3 × 2 map needs 6 bytes a plane. The ten after the header fill the background and four
    // solid cells, then the file ends.
    std::vector<unsigned char> bytes = {3, 2, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23};
    std::unique_ptr<Map> map = load(bytes);
    // Indexed by row * 3 + col: cells (1, 1) and (2, 1) have no byte and read as 255. The flag
    // plane is missing altogether and its cells read 255 too, not 0.
    const unsigned char expectedSolid[] = {20, 21, 22, 23, 255, 255};
    for (int row = 0; row < 2; row++)
        for (int col = 0; col < 3; col++) {
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
            EXPECT_EQ(10 + row * 3 + col, map->getTile(LAYER_BACKGROUND, col, row));
            EXPECT_EQ(expectedSolid[row * 3 + col], map->getTile(LAYER_SOLID, col, row));
            EXPECT_EQ(EMPTY_TILE, map->getTile(LAYER_FOREGROUND, col, row));
            EXPECT_EQ(255, map->getMapFlag(col, row));
        }
}

TEST_F(MapTest, RefusesFilesWithoutASize)
{
    struct Case
    {
        const char* name;
        bool present;
        std::vector<unsigned char> bytes;
    };
    // The last two have bytes after the header, so it is the zero dimension that gets them
    // refused, not a lack of data.
    std::vector<Case> cases = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"one byte", true, {3}},
        {"no columns", true, {0, 2, 1, 2, 3}},
        {"no rows", true, {3, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before wrote, so that "missing" finds no file wherever it stands in
        // the table.
        removeTree(dir + "/res");
        if (c.present)
            writeFile(dir + "/res/l1.map", c.bytes);
        ScopedCwd cwd(dir);
        try {
            Map map(tileset.get(), "res\\l1.map");
            // Reached only when the constructor returned, which is the failure here. Without this
            // line a map that loads would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ("Map", e.getName());
            EXPECT_STREQ("Couldn't load MAP!", e.getDesc());
        }
    }
}

TEST_F(MapTest, RefusesANullTileset)
{
    // The file is a valid one, so the null tileset is the only ground for refusal, and the
    // different message proves which check spoke.
    writeFile(dir + "/res/l1.map", MapPlanes(2, 2, 0).file());
    ScopedCwd cwd(dir);
    try {
        Map map(nullptr, "res\\l1.map");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("Map", e.getName());
        EXPECT_STREQ("Tileset can't be NULL!", e.getDesc());
    }
}

// Tile 0 carries a flag here, so an outside cell that answered the flag of
// tile 0 instead of 0 would show.
TEST_F(MapTest, CellsOutsideTheMapAnswerZero)
{
    // One flag byte per tile, from tile 0 on, so the sixth byte belongs to tile 5, the tile that
    // fills the map below.
    writeFile(dir + "/res/tileflag.tsf", {TILEFLAG_DIGGABLE, 0, 0, 0, 0, TILEFLAG_HOOKABLE});
    {
        ScopedCwd cwd(dir);
        ASSERT_TRUE(tileset->load_flags_file("res\\tileflag.tsf"));
    }
    // Every cell holds tile 5 and the exit flag, so a lookup that strays into a neighbouring cell
    // gives something other than 0.
    MapPlanes planes(4, 3, 5);
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 4; col++)
            planes.at(MAP_FLAG_PLANE, col, row) = MAPFLAG_EXIT;
    std::unique_ptr<Map> map = load(planes.file());

    // The far corner inside the map is checked first: it shows that the zeros below come from the
    // bounds and not from a map that answers 0 everywhere.
    EXPECT_EQ(5, map->getTile(LAYER_FOREGROUND, 3, 2));
    EXPECT_EQ(TILEFLAG_HOOKABLE, map->getTileFlag(LAYER_FOREGROUND, 3, 2));
    EXPECT_EQ(MAPFLAG_EXIT, map->getMapFlag(3, 2));
    // (4, 0) is the telling one: taken as col + row * 4 it is index 4, the valid cell (0, 1), so
    // only a check of the column itself catches it. (-1, 0) and (0, 3) fall just before and just
    // after the 12 cells.
    const int outside[][2] = {{4, 0}, {-1, 0}, {0, 3}, {0, -1}, {4, 3}};
    for (const auto& cell : outside) {
        SCOPED_TRACE(testing::Message() << "cell " << cell[0] << "," << cell[1]);
        EXPECT_EQ(0, map->getTile(LAYER_SOLID, cell[0], cell[1]));
        EXPECT_EQ(0, map->getTileFlag(LAYER_SOLID, cell[0], cell[1]));
        EXPECT_EQ(0, map->getMapFlag(cell[0], cell[1]));
    }
}

TEST_F(MapTest, SetTileStoresOnlyNumbersTheSheetHoldsInsideTheMap)
{
    BitmapPtr narrow(makeTileSheet(255, 1, 1, 1));   // 255 tiles: no tile 255
    Tileset tiles255(narrow.get(), 1, 1);
    struct Case
    {
        const char* name;
        Tileset* over;
        unsigned char tile;
        int col, row;
        bool stored;
    };
    // The same erase is stored with 256 tiles and refused with 255, because EMPTY_TILE is number
    // 255 and the narrow sheet ends at 254.
    std::vector<Case> cases = {
        {"an erase", tileset.get(), EMPTY_TILE, 1, 1, true},
        {"another tile", tileset.get(), 9, 3, 2, true},
        {"an erase with 255 tiles", &tiles255, EMPTY_TILE, 1, 1, false},
        {"the last of 255 tiles", &tiles255, 254, 1, 1, true},
        {"right of the map", tileset.get(), EMPTY_TILE, 4, 0, false},
        {"left of the map", tileset.get(), EMPTY_TILE, -1, 0, false},
        {"below the map", tileset.get(), EMPTY_TILE, 0, 3, false},
        {"above the map", tileset.get(), EMPTY_TILE, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Map> map = load(MapPlanes(4, 3, 7).file(), c.over);
        map->setTile(c.tile, LAYER_SOLID, c.col, c.row);
        // Counts over the whole layer rather than looking at the one cell, so a write at (4, 0)
        // that wrapped round to (0, 1) is seen. No tile in the table is 7, the fill, so each store
        // counts as one change.
        int changed = 0;
        for (int row = 0; row < 3; row++)
            for (int col = 0; col < 4; col++) {
                EXPECT_EQ(7, map->getTile(LAYER_BACKGROUND, col, row));
                EXPECT_EQ(7, map->getTile(LAYER_FOREGROUND, col, row));
                if (map->getTile(LAYER_SOLID, col, row) != 7)
                    changed++;
            }
        EXPECT_EQ(c.stored ? 1 : 0, changed);
        if (c.stored) {
            EXPECT_EQ(c.tile, map->getTile(LAYER_SOLID, c.col, c.row));
        }
    }
}

class MapDrawingTest : public MapTest
{
protected:
    // A 4 × 3 map: the background holds 10 + cell index, the solid layer
    // 50 + cell index with an empty cell at (1, 1).
    std::unique_ptr<Map> drawingMap()
    {
        // Layers not set below stay empty. The numbers run from 10 to 21 and from 50 to 61, so a
        // tile tells both its layer and its cell.
        MapPlanes planes(4, 3, EMPTY_TILE);
        for (int row = 0; row < 3; row++)
            for (int col = 0; col < 4; col++) {
                planes.at(LAYER_BACKGROUND, col, row) = static_cast<unsigned char>(10 + col + row * 4);
                planes.at(LAYER_SOLID, col, row) = static_cast<unsigned char>(50 + col + row * 4);
            }
        planes.at(LAYER_SOLID, 1, 1) = EMPTY_TILE;
        return load(planes.file());
    }
};

TEST_F(MapDrawingTest, DrawsABlockOfCellsAtItsCorner)
{
    std::unique_ptr<Map> map = drawingMap();
    BitmapPtr target(makeTileTarget(200, 150));
    map->render_layer(LAYER_BACKGROUND, 1, 1, 2, 2, target.get(), 20, 10);

    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++) {
            SCOPED_TRACE(testing::Message() << "block cell " << j << "," << i);
            // The block starts at cell (1, 1), so its first tile is 10 + 1 + 4 = 15 and its last
            // is 10 + 2 + 2 * 4 = 20.
            int tile = 10 + (1 + j) + (1 + i) * 4;
            int x = 20 + j * 32, y = 10 + i * 32;
            // Opposite corners of the tile are both checked, which rules out a shifted or cut
            // copy.
            EXPECT_EQ((TileOrigin{tile, 0, 0}), originOf(target.get(), x, y));
            EXPECT_EQ((TileOrigin{tile, 31, 31}), originOf(target.get(), x + 31, y + 31));
        }
    // The background is opaque: the tile's mask-colour pixel is copied.
    EXPECT_EQ(MASK_COLOR_32, getpixel(target.get(), 21, 10));
    // One pixel left of the block, then the first pixels right of and below its 64 × 64 area, must
    // be untouched.
    EXPECT_EQ(backgroundPixel(), getpixel(target.get(), 19, 10));
    EXPECT_EQ(backgroundPixel(), getpixel(target.get(), 20 + 64, 10));
    EXPECT_EQ(backgroundPixel(), getpixel(target.get(), 20, 10 + 64));
}

TEST_F(MapDrawingTest, DrawsTheUpperLayersMaskedAndSkipsEmptyCells)
{
    std::unique_ptr<Map> map = drawingMap();
    BitmapPtr target(makeTileTarget(200, 150));
    map->render_layer(LAYER_SOLID, 0, 0, 3, 2, target.get(), 0, 0);

    EXPECT_EQ((TileOrigin{50, 0, 0}), originOf(target.get(), 0, 0));
    EXPECT_EQ(backgroundPixel(), getpixel(target.get(), 1, 0));   // the mask colour is left out
    // Cell (2, 1) holds 50 + 2 + 4 = 56. It comes after the empty cell in its row and must still
    // land in its own place.
    EXPECT_EQ((TileOrigin{56, 31, 31}), originOf(target.get(), 64 + 31, 32 + 31));
    // ASSERT stops at the first wrong pixel instead of reporting up to 1024 of them.
    for (int y = 32; y < 64; y++)
        for (int x = 32; x < 64; x++)
            ASSERT_EQ(backgroundPixel(), getpixel(target.get(), x, y)) << "the empty cell at " << x << "," << y;
}

TEST_F(MapDrawingTest, CutsTheBlockAtTheMapsEdges)
{
    struct Case
    {
        const char* name;
        int firstCol, firstRow, cols, rows;
        int drawnCols, drawnRows;
    };
    // Too many columns or rows are cut to what the map has, but a start outside the map draws
    // nothing at all: from column -1 the visible part is not drawn either.
    std::vector<Case> cases = {
        {"the last column", 3, 0, 17, 1, 1, 1},
        {"the last row", 0, 2, 1, 12, 1, 1},
        {"the whole map and more", 0, 0, 17, 12, 4, 3},
        {"a start at the right edge", 4, 0, 17, 12, 0, 0},
        {"a start at the bottom edge", 0, 3, 17, 12, 0, 0},
        {"a start past the right edge", 5, 0, 17, 12, 0, 0},
        {"a start left of the map", -1, 0, 17, 12, 0, 0},
        {"a start above the map", 0, -1, 17, 12, 0, 0},
        {"no columns", 0, 0, 0, 3, 0, 0},
    };
    std::unique_ptr<Map> map = drawingMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Larger than the biggest block asked for, 17 * 32 = 544 by 12 * 32 = 384, so cells drawn
        // past the map's edge would show here and not be clipped away by the bitmap.
        BitmapPtr target(makeTileTarget(600, 400));
        map->render_layer(LAYER_BACKGROUND, c.firstCol, c.firstRow, c.cols, c.rows, target.get(), 0, 0);
        int drawnCells = 0;
        for (int i = 0; i * 32 < 400; i++)
            for (int j = 0; j * 32 < 600; j++) {
                TileOrigin origin = originOf(target.get(), j * 32, i * 32);
                // A negative tile means that no tile was drawn at this spot.
                if (origin.tile < 0)
                    continue;
                drawnCells++;
                EXPECT_EQ(10 + (c.firstCol + j) + (c.firstRow + i) * 4, origin.tile);
            }
        EXPECT_EQ(c.drawnCols * c.drawnRows, drawnCells);
        if (c.drawnCols > 0) {
            EXPECT_EQ(backgroundPixel(), getpixel(target.get(), c.drawnCols * 32, 0));
        }
    }
}

TEST_F(MapTest, SearchFindsTheLeftmostColumnFirstAndSkipsOneCell)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> cells;   // cells carrying the flag
        int startCol, startRow, cols, rows;
        std::pair<int, int> skip;
        std::pair<int, int> found;   // (-1, -1) for none
    };
    const int C = 12, R = 16;
    // In the first case (5, 0) has the lower row and the lower index, yet (4, 9) wins because its
    // column is further left. A skip of (-1, -1) matches no cell. The 3 × 3 block from (5, 5)
    // covers columns and rows 5 to 7.
    std::vector<Case> cases = {
        {"column before row", {{5, 0}, {4, 9}}, 0, 0, C, R, {-1, -1}, {4, 9}},
        {"top of the column", {{3, 8}, {3, 2}}, 0, 0, C, R, {-1, -1}, {3, 2}},
        {"the skipped cell", {{2, 7}, {10, 1}}, 0, 0, C, R, {2, 7}, {10, 1}},
        {"only the skipped cell", {{2, 7}}, 0, 0, C, R, {2, 7}, {-1, -1}},
        {"none", {}, 0, 0, C, R, {-1, -1}, {-1, -1}},
        {"inside a block", {{1, 1}, {6, 6}, {9, 9}}, 5, 5, 3, 3, {-1, -1}, {6, 6}},
        {"outside the block", {{1, 1}, {9, 9}}, 5, 5, 3, 3, {-1, -1}, {-1, -1}},
        {"the bottom-right cell", {{C - 1, R - 1}}, 0, 0, C, R, {-1, -1}, {C - 1, R - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPlanes planes(C, R, 0);
        for (const auto& cell : c.cells)
            planes.at(MAP_FLAG_PLANE, cell.first, cell.second) = MAPFLAG_TELEPORT_A;
        planes.at(MAP_FLAG_PLANE, 0, 0) = MAPFLAG_SPAWN;   // another flag never matches
        std::unique_ptr<Map> map = load(planes.file());
        // The answer is a cell index, col + row * 12: (4, 9) gives 112 and the bottom-right cell
        // 191. No match gives -1.
        int expected = c.found.first < 0 ? -1 : c.found.first + c.found.second * C;
        EXPECT_EQ(expected, map->searchMapFlag(MAPFLAG_TELEPORT_A, c.startCol, c.startRow, c.cols, c.rows, c.skip.first,
                                               c.skip.second));
    }
}

}   // namespace
