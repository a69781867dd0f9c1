/*
 * Checks how a view is placed over a tile map, moved, converted to and from map coordinates, and
 * drawn. The fixture writes a map file whose cells are numbered by position, loads it with a sheet
 * of recognisable tiles, and hands it to a Viewport made in each test. Placement tests compare the
 * corner and size after clamping. Drawing tests render into a larger or equal target and read the
 * pixels back, comparing them with the cell that the view's own conversions name, so they rest on
 * the conversion test holding.
 */
#include "Exception.h"
#include "Map.h"
#include "Tileset.h"
#include "Viewport.h"

#include "TempFolderTest.h"
#include "TestAllegro.h"
#include "TileFixtures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ViewportTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        // The base goes first because loadMap writes into dir, which comes from it.
        TempFolderTest::SetUp();
        // 512 / 32 gives 16 tiles a row and 16 rows, 256 in all, which is why cellTile steps by 16
        // per row and its numbers up to 254 all have a picture on the sheet.
        sheet.reset(makeTileSheet(512, 512, 32, 32));
        tileset = std::make_unique<Tileset>(sheet.get(), 32, 32);
    }
    // Every cell of the background holds its own tile number, (col + row * 16)
    // cut to 0..254, so a drawn pixel tells which cell it came from.
    static unsigned char cellTile(int col, int row) { return static_cast<unsigned char>((col + row * 16) % 255); }

    std::unique_ptr<Map> loadMap(int cols, int rows)
    {
        // Only the background gets numbered cells; the other planes keep the filler given here.
        MapPlanes planes(cols, rows, EMPTY_TILE);
        for (int row = 0; row < rows; row++)
            for (int col = 0; col < cols; col++)
                planes.at(LAYER_BACKGROUND, col, row) = cellTile(col, row);
        writeFile(dir + "/res/l1.map", planes.file());
        // The map is opened by a relative path, so the working directory must be the temporary
        // folder until the Map is built; it goes back when the function returns.
        ScopedCwd cwd(dir);
        return std::make_unique<Map>(tileset.get(), "res\\l1.map");
    }

    // Checks that the view drawn with its corner at (x, y) shows exactly the
    // map pixels under it, and that nothing else of the target changed.
    void expectViewDrawnAt(BITMAP* target, const Viewport& view, int x, int y)
    {
        // An ASSERT here leaves only this helper, so one wrong pixel is reported once instead of
        // for the rest of the target, and the calling test goes on.
        for (int ty = 0; ty < target->h; ty++)
            for (int tx = 0; tx < target->w; tx++) {
                int vx = tx - x, vy = ty - y;
                if (vx < 0 || vy < 0 || vx >= view.getViewW() || vy >= view.getViewH()) {
                    ASSERT_EQ(backgroundPixel(), getpixel(target, tx, ty)) << "outside the view at " << tx << "," << ty;
                    continue;
                }
                // With the view at (45, 70), view pixel (0, 0) is map pixel (45, 70): column 1,
                // row 2, so tile 33, at 13 and 6 pixels into it.
                int mx = view.ViewX_to_MapX(vx), my = view.ViewY_to_MapY(vy);
                TileOrigin expected{cellTile(mx / 32, my / 32), mx % 32, my % 32};
                ASSERT_EQ(expected, originOf(target, tx, ty)) << "view pixel " << vx << "," << vy;
            }
    }

    // Declared before the tileset, which was built on this bitmap's raw pointer: members die in
    // reverse order, so the tileset goes first.
    BitmapPtr sheet;
    std::unique_ptr<Tileset> tileset;
};

TEST_F(ViewportTest, RefusesANullMap)
{
    // Caught by hand because the name and text are compared too; the failure line is reached only
    // when the constructor returns.
    try {
        Viewport view(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("Viewport", e.getName());
        EXPECT_STREQ("Map can't be NULL", e.getDesc());
    }
}

TEST_F(ViewportTest, StartsAsTheWholeMapAtItsCorner)
{
    std::unique_ptr<Map> map = loadMap(10, 5);
    Viewport view(map.get());
    EXPECT_EQ(map.get(), view.getMap());
    EXPECT_EQ(0, view.getViewX());
    EXPECT_EQ(0, view.getViewY());
    // 10 columns and 5 rows of 32 pixels.
    EXPECT_EQ(320, view.getViewW());
    EXPECT_EQ(160, view.getViewH());
}

TEST_F(ViewportTest, KeepsTheViewInsideTheMap)
{
    struct Case
    {
        const char* name;
        int cols, rows;
        unsigned w, h, x, y;
        int viewX, viewY, viewW, viewH;
    };
    // The furthest corner is map size less view size: 100 * 32 - 480 = 2720 and 20 * 32 - 320 =
    // 320. A view larger than the map is first cut to the map's size, which leaves 0 as the only
    // position on that axis; each axis is handled by itself, as the narrow map shows.
    std::vector<Case> cases = {
        {"inside", 100, 20, 480, 320, 100, 50, 100, 50, 480, 320},
        {"the far corner", 100, 20, 480, 320, 2720, 320, 2720, 320, 480, 320},
        {"past the far corner", 100, 20, 480, 320, 5000, 400, 2720, 320, 480, 320},
        // The unsigned comparison sends a negative position to the far edge.
        {"a negative position", 100, 20, 480, 320, static_cast<unsigned>(-5), static_cast<unsigned>(-1), 2720, 320, 480,
         320},
        {"a map smaller than the view", 10, 5, 480, 320, 100, 100, 0, 0, 320, 160},
        {"a map narrower than the view", 10, 20, 480, 320, 7, 30, 0, 30, 320, 320},
        {"a small view", 10, 5, 33, 17, 1000, 1000, 320 - 33, 160 - 17, 33, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Map> map = loadMap(c.cols, c.rows);
        Viewport view(map.get());
        view.setView(c.x, c.y, c.w, c.h);
        EXPECT_EQ(c.viewX, view.getViewX());
        EXPECT_EQ(c.viewY, view.getViewY());
        EXPECT_EQ(c.viewW, view.getViewW());
        EXPECT_EQ(c.viewH, view.getViewH());
    }
}

TEST_F(ViewportTest, ScrollsAndStopsAtBothEdges)
{
    enum Direction
    {
        LEFT,
        RIGHT,
        UP,
        DOWN
    };
    struct Case
    {
        const char* name;
        unsigned x, y;
        Direction direction;
        unsigned d;
        int viewX, viewY;
    };
    // Scrolling left by 50 from 30 must stop at 0, not wrap round to the far edge as a negative
    // position given to setView does. To the right, 2700 + 1000 is cut to 2720.
    std::vector<Case> cases = {
        {"left", 100, 100, LEFT, 30, 70, 100},
        {"left past the edge", 30, 100, LEFT, 50, 0, 100},
        {"left at the edge", 0, 100, LEFT, 1, 0, 100},
        {"right", 100, 100, RIGHT, 30, 130, 100},
        {"right past the edge", 2700, 100, RIGHT, 1000, 2720, 100},
        {"up", 100, 100, UP, 40, 100, 60},
        {"up past the edge", 100, 20, UP, 50, 100, 0},
        {"down", 100, 100, DOWN, 40, 100, 140},
        {"down past the edge", 100, 300, DOWN, 1000, 100, 320},
    };
    std::unique_ptr<Map> map = loadMap(100, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so no scroll carries over; the map is only read and can be
        // shared.
        Viewport view(map.get());
        view.setView(c.x, c.y, 480, 320);
        switch (c.direction) {
        case LEFT: view.scroll_left(c.d); break;
        case RIGHT: view.scroll_right(c.d); break;
        case UP: view.scroll_up(c.d); break;
        case DOWN: view.scroll_down(c.d); break;
        }
        EXPECT_EQ(c.viewX, view.getViewX());
        EXPECT_EQ(c.viewY, view.getViewY());
    }
}

TEST_F(ViewportTest, ConvertsBetweenMapAndViewCoordinates)
{
    std::unique_ptr<Map> map = loadMap(100, 20);
    Viewport view(map.get());
    view.setView(45, 70, 480, 320);
    EXPECT_EQ(145, view.ViewX_to_MapX(100));
    EXPECT_EQ(80, view.ViewY_to_MapY(10));
    // Map to view subtracts the corner, 100 - 45 = 55, and may go negative for a point above or
    // left of the view: 10 - 70 = -60.
    EXPECT_EQ(55, view.MapX_to_ViewX(100));
    EXPECT_EQ(-60, view.MapY_to_ViewY(10));
}

TEST_F(ViewportTest, TellsWhatIsVisible)
{
    std::unique_ptr<Map> map = loadMap(100, 20);
    Viewport view(map.get());
    view.setView(100, 60, 480, 320);
    const int X = 100, Y = 60, W = 480, H = 320;
    struct Case
    {
        const char* name;
        int x, y, w, h;   // w < 0 for the point form
        bool visible;
    };
    // The box form counts touching on the left and top: a 32-pixel box at 68 ends at 100 and is
    // visible, one at 67 is not. On the right and bottom the limit is strict: 579 is in, 580 is
    // out. The point form takes 100 to 579 across and 60 to 379 down.
    std::vector<Case> cases = {
        {"a box touching the left edge", X - 32, Y, 32, 32, true},
        {"a box left of the view", X - 33, Y, 32, 32, false},
        {"a box touching the top edge", X, Y - 32, 32, 32, true},
        {"a box above the view", X, Y - 33, 32, 32, false},
        {"a box at the right edge", X + W - 1, Y, 32, 32, true},
        {"a box right of the view", X + W, Y, 32, 32, false},
        {"a box at the bottom edge", X, Y + H - 1, 32, 32, true},
        {"a box below the view", X, Y + H, 32, 32, false},
        {"a box around the view", 0, 0, 3000, 600, true},
        {"the corner", X, Y, -1, -1, true},
        {"the last pixel", X + W - 1, Y + H - 1, -1, -1, true},
        {"right of the view", X + W, Y, -1, -1, false},
        {"below the view", X, Y + H, -1, -1, false},
        {"left of the view", X - 1, Y, -1, -1, false},
        {"above the view", X, Y - 1, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sign of w picks the overload; h is not looked at for a point.
        if (c.w < 0)
            EXPECT_EQ(c.visible, view.isInsideView(c.x, c.y));
        else
            EXPECT_EQ(c.visible, view.isInsideView(c.x, c.y, c.w, c.h));
    }
}

// viewX = 45 with 32-pixel tiles: the first column drawn is column 1, from
// 13 pixels left of the view's corner.
TEST_F(ViewportTest, DrawsTheLayerFromTheCellUnderTheViewsCorner)
{
    std::unique_ptr<Map> map = loadMap(100, 20);
    Viewport view(map.get());
    view.setView(45, 70, 100, 60);
    BitmapPtr target(makeTileTarget(200, 120));
    view.render_view_layer(LAYER_BACKGROUND, target.get(), 10, 5);

    // 45 - 32 = 13 and 70 - 64 = 6. The extra parentheses keep the macro from splitting its
    // arguments at the commas inside the braces.
    EXPECT_EQ((TileOrigin{cellTile(1, 2), 13, 6}), originOf(target.get(), 10, 5));
    expectViewDrawnAt(target.get(), view, 10, 5);
}

// The drawn block covers the view wherever it stands, also when the view's
// size is no multiple of the tile size and the cells overhang both edges.
TEST_F(ViewportTest, DrawsExactlyTheMapUnderTheViewAndNothingOutsideIt)
{
    struct Case
    {
        const char* name;
        unsigned x, y, w, h;
        int destX, destY;
    };
    // The overhanging view covers map columns 62 to 161, so it touches cells 1 to 5: five columns,
    // although 100 pixels would fit in four. Its rows 61 to 120 likewise touch three cells, not
    // two.
    std::vector<Case> cases = {
        {"the map's corner", 0, 0, 480, 320, 0, 0},
        {"inside", 45, 70, 480, 320, 0, 0},
        {"the far corner", 2720, 320, 480, 320, 0, 0},
        {"overhanging cells", 62, 61, 100, 60, 0, 0},
        {"overhanging cells at an offset", 62, 61, 100, 60, 17, 9},
    };
    std::unique_ptr<Map> map = loadMap(100, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewport view(map.get());
        view.setView(c.x, c.y, c.w, c.h);
        // 40 pixels wider and higher than the largest view, so cells drawn past its right or
        // bottom edge would show.
        BitmapPtr target(makeTileTarget(520, 360));
        view.render_view_layer(LAYER_BACKGROUND, target.get(), c.destX, c.destY);
        expectViewDrawnAt(target.get(), view, c.destX, c.destY);
    }
}

TEST_F(ViewportTest, DrawsAMapSmallerThanTheScreen)
{
    std::unique_ptr<Map> map = loadMap(10, 5);
    Viewport view(map.get());
    // The view is cut to 320 by 160, so the helper expects the rest of the target to stay
    // untouched.
    view.setView(0, 0, 480, 320);
    BitmapPtr target(makeTileTarget(480, 320));
    view.render_view_layer(LAYER_BACKGROUND, target.get(), 0, 0);
    expectViewDrawnAt(target.get(), view, 0, 0);
}

// The cells under the view are worked out again after every move, whichever
// way it came: a picture left over from the last position would show here.
TEST_F(ViewportTest, DrawsTheNewPositionAfterEveryMove)
{
    std::unique_ptr<Map> map = loadMap(100, 20);
    Viewport view(map.get());
    view.setView(45, 70, 100, 60);
    BitmapPtr first(makeTileTarget(100, 60));
    // Drawn once before moving, so that there is an earlier position that could be left over.
    view.render_view_layer(LAYER_BACKGROUND, first.get(), 0, 0);
    expectViewDrawnAt(first.get(), view, 0, 0);

    struct Step
    {
        const char* name;
        void (*move)(Viewport&);
    };
    // The steps build on each other, so their order matters: x goes 45, 85, 78 and y goes 70, 103,
    // 53 before the position is set outright.
    std::vector<Step> steps = {
        {"scroll right", [](Viewport& v) { v.scroll_right(40); }},
        {"scroll down", [](Viewport& v) { v.scroll_down(33); }},
        {"scroll left", [](Viewport& v) { v.scroll_left(7); }},
        {"scroll up", [](Viewport& v) { v.scroll_up(50); }},
        {"set the position", [](Viewport& v) { v.setViewXY(300, 200); }},
        {"shrink", [](Viewport& v) { v.setViewSize(40, 30); }},
        {"grow", [](Viewport& v) { v.setViewSize(200, 120); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.move(view);
        // A fresh target each time, larger than the biggest view of 200 by 120, so old pixels
        // cannot pass for new ones and the margin is checked after shrinking too.
        BitmapPtr target(makeTileTarget(220, 140));
        view.render_view_layer(LAYER_BACKGROUND, target.get(), 0, 0);
        expectViewDrawnAt(target.get(), view, 0, 0);
    }
}

TEST_F(ViewportTest, RestoresTheTargetsClipRectangle)
{
    std::unique_ptr<Map> map = loadMap(100, 20);
    Viewport view(map.get());
    view.setView(45, 70, 100, 60);
    BitmapPtr target(makeTileTarget(200, 120));
    // This rectangle is neither the whole bitmap nor the view's area, so resetting the clip to
    // either would be noticed.
    set_clip_rect(target.get(), 3, 4, 150, 90);
    view.render_view_layer(LAYER_SOLID, target.get(), 10, 5);
    view.render_view_layer(LAYER_BACKGROUND, target.get(), 10, 5);

    int left, top, right, bottom;
    get_clip_rect(target.get(), &left, &top, &right, &bottom);
    EXPECT_EQ(3, left);
    EXPECT_EQ(4, top);
    EXPECT_EQ(150, right);
    EXPECT_EQ(90, bottom);
}

}   // namespace
