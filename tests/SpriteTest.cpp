#include "Exception.h"
#include "Sprite.h"

#include "TestAllegro.h"
#include "TestPictures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Frames 8 x 6: not square, so a swapped width and height shows; a 3-column
// grid of 18 frames with a 3-pixel strip at the right and 4 rows at the bottom
// that no frame owns.
const int FW = 8;
const int FH = 6;
const int COLS = 3;
const int ROWS = 6;

class SpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startAllegro();
        sheet = makeSheet(COLS, ROWS, FW, FH, 3, 4);
        target = makeTarget(24, 20);
    }
    void TearDown() override
    {
        destroy_bitmap(target);
        destroy_bitmap(sheet);
    }

    // The plain draw of the sprite at (5, 7) shows `frame` of `source`.
    ::testing::AssertionResult drawsFrame(Sprite& sprite, int frame, BITMAP* source = nullptr)
    {
        clear_to_color(target, backgroundColour());
        sprite.draw(target, 5, 7);
        return showsPicture(target, source ? source : sheet, (frame % COLS) * FW, (frame / COLS) * FH, FW, FH, 5, 7);
    }

    BITMAP* sheet = nullptr;
    BITMAP* target = nullptr;
};

TEST_F(SpriteTest, GridCountsOnlyWholeFrames)
{
    struct Case
    {
        int sheetW, sheetH, w, h, totalFrames;
    };
    const std::vector<Case> cases = {
        {100, 70, 32, 32, 6},   // 3 x 2; the last 4 columns and 6 rows belong to no frame
        {96, 32, 32, 32, 3},  {32, 32, 32, 32, 1}, {96, 31, 32, 32, 0}, {20, 20, 32, 32, 0}, {27, 40, 8, 6, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sheetW) + "x" + std::to_string(c.sheetH) + " in " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        BITMAP* bmp = create_bitmap(c.sheetW, c.sheetH);
        {
            Sprite sprite(bmp, c.w, c.h);
            EXPECT_EQ(c.totalFrames, sprite.getTotalFrames());
            EXPECT_EQ(0, sprite.getCurFrame());
            EXPECT_EQ(c.w, sprite.getWidth());
            EXPECT_EQ(c.h, sprite.getHeight());
        }
        destroy_bitmap(bmp);
    }
}

TEST_F(SpriteTest, EachFrameIsCutFromItsCellOfTheGrid)
{
    Sprite sprite(sheet, FW, FH);
    ASSERT_EQ(18, sprite.getTotalFrames());
    EXPECT_EQ(0, sprite.getCurFrame());
    EXPECT_TRUE(drawsFrame(sprite, 0));

    // Frame 3 starts a row, frame 4 is at (8, 6); each frame's hole sits on
    // another row, so a copy that skipped mask pixels would leave the last
    // frame's colour under the new hole.
    for (int f : {4, 3, 1, 2, 17, 0, 5, 9, 16}) {
        SCOPED_TRACE("frame " + std::to_string(f));
        sprite.goToFrame(f);
        EXPECT_EQ(f, sprite.getCurFrame());
        EXPECT_TRUE(drawsFrame(sprite, f));
    }
}

TEST_F(SpriteTest, NextFrameRunsThroughTheGridAndWrapsToTheFirst)
{
    Sprite sprite(sheet, FW, FH);
    for (int expected = 1; expected < 18; expected++) {
        sprite.nextFrame();
        ASSERT_EQ(expected, sprite.getCurFrame());
    }
    EXPECT_TRUE(drawsFrame(sprite, 17));
    sprite.nextFrame();
    EXPECT_EQ(0, sprite.getCurFrame());
    EXPECT_TRUE(drawsFrame(sprite, 0));
}

TEST_F(SpriteTest, OutOfRangeFramesChangeNothing)
{
    Sprite sprite(sheet, FW, FH);
    sprite.goToFrame(5);
    for (int refused : {-1, 18, 19, 1000, -1000}) {
        SCOPED_TRACE("frame " + std::to_string(refused));
        sprite.goToFrame(refused);
        EXPECT_EQ(5, sprite.getCurFrame());
        EXPECT_TRUE(drawsFrame(sprite, 5));
    }
}

TEST_F(SpriteTest, TheSheetIsReadOnlyWhenTheFrameChanges)
{
    BITMAP* original = create_bitmap(sheet->w, sheet->h);
    blit(sheet, original, 0, 0, 0, 0, sheet->w, sheet->h);

    Sprite sprite(sheet, FW, FH);
    sprite.goToFrame(4);
    // Repaint the sheet as frames of other colours: drawing keeps showing the
    // copy made at the frame change, until the frame is copied again.
    BITMAP* repainted = makeSheet(COLS + 1, ROWS, FW, FH);
    blit(repainted, sheet, FW, 0, 0, 0, sheet->w, sheet->h);
    EXPECT_TRUE(drawsFrame(sprite, 4, original));
    sprite.goToFrame(4);
    EXPECT_TRUE(drawsFrame(sprite, 4, sheet));
    EXPECT_FALSE(drawsFrame(sprite, 4, original));

    destroy_bitmap(repainted);
    destroy_bitmap(original);
}

TEST_F(SpriteTest, OneFrameSheetCopiesItsFrameAgainOnNextAndReset)
{
    BITMAP* single = makeSheet(1, 1, FW, FH);
    Sprite sprite(single, FW, FH);
    ASSERT_EQ(1, sprite.getTotalFrames());

    clear_to_color(single, frameColour(9));
    sprite.nextFrame();
    EXPECT_EQ(0, sprite.getCurFrame());
    EXPECT_TRUE(drawsFrame(sprite, 0, single));

    clear_to_color(single, frameColour(11));
    sprite.Reset();
    EXPECT_TRUE(drawsFrame(sprite, 0, single));
    destroy_bitmap(single);
}

TEST_F(SpriteTest, SheetSmallerThanOneFrameHasNoFrames)
{
    BITMAP* small = create_bitmap(20, 20);
    Sprite sprite(small, 32, 32);
    EXPECT_EQ(0, sprite.getTotalFrames());
    sprite.goToFrame(0);
    EXPECT_EQ(0, sprite.getCurFrame());
    sprite.nextFrame();
    EXPECT_EQ(0, sprite.getCurFrame());
    sprite.Reset();
    EXPECT_EQ(0, sprite.getCurFrame());
    destroy_bitmap(small);
}

TEST_F(SpriteTest, ConstructorRefusesBadArgumentsInOrder)
{
    struct Case
    {
        bool withSheet;
        int w, h;
        std::string desc;
    };
    const std::vector<Case> cases = {
        {false, 8, 6, "Bitmap can't be NULL"},       {false, 0, -1, "Bitmap can't be NULL"},
        {true, 0, 6, "Invalid Sprite Dimensions!"},  {true, 8, 0, "Invalid Sprite Dimensions!"},
        {true, -8, 6, "Invalid Sprite Dimensions!"}, {true, 8, -6, "Invalid Sprite Dimensions!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.withSheet) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        try {
            Sprite sprite(c.withSheet ? sheet : nullptr, c.w, c.h);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ("Sprite", e.getName());
            EXPECT_EQ(c.desc, e.getDesc());
        }
    }
}

TEST_F(SpriteTest, FlipAndAngleDrawMirrorsAndTurnsInPlace)
{
    // Angles in units of 256 to the full turn. Every picture is centred where
    // the unturned frame lies, with its top-left corner at (5, 7).
    struct Case
    {
        bool hFlip, vFlip;
        int angle;
        Placement shown;
    };
    const std::vector<Case> cases = {
        {false, false, 0, {false, false, 0}},
        {false, true, 0, {false, true, 0}},
        {true, false, 0, {true, false, 0}},
        {true, true, 0, {true, true, 0}},
        {false, false, 128, {false, false, 2}},
        {true, false, 128, {false, true, 0}},   // a left-right mirror turned half is a top-bottom one
        {false, true, 128, {true, false, 0}},
        {false, false, 64, {false, false, 1}},
        {true, false, 64, {true, false, 1}},
        {false, true, 64, {false, true, 1}},
        {true, true, 64, {false, false, 3}},
        {false, false, -64, {false, false, 3}},
    };
    Sprite sprite(sheet, FW, FH);
    sprite.goToFrame(4);
    for (const Case& c : cases) {
        SCOPED_TRACE("hFlip " + std::to_string(c.hFlip) + " vFlip " + std::to_string(c.vFlip) + " angle " +
                     std::to_string(c.angle));
        clear_to_color(target, backgroundColour());
        sprite.draw(target, 5, 7, c.hFlip, c.vFlip, c.angle * 65536);   // itofix is undefined below 0
        EXPECT_TRUE(showsPicture(target, sheet, FW, FH, FW, FH, 5, 7, c.shown));
        EXPECT_EQ(4, sprite.getCurFrame());
    }
}

// A cat partly left of or above the view is drawn at a negative position: the
// part inside the target shows, mirrored as asked, and nothing else changes.
TEST_F(SpriteTest, FlipDrawPartlyOffTheTargetShowsTheVisiblePart)
{
    struct Case
    {
        int x, y;
        bool hFlip, vFlip;
    };
    const std::vector<Case> cases = {
        {-3, 7, false, false},          {-3, 7, true, false},      {5, -4, false, true},
        {-FW + 1, -FH + 1, true, true}, {-200, -100, true, false},   // wholly outside: nothing drawn
    };
    Sprite sprite(sheet, FW, FH);
    sprite.goToFrame(4);
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.x) + "," + std::to_string(c.y) + " hFlip " + std::to_string(c.hFlip) +
                     " vFlip " + std::to_string(c.vFlip));
        clear_to_color(target, backgroundColour());
        sprite.draw(target, c.x, c.y, c.hFlip, c.vFlip, 0);
        EXPECT_TRUE(showsPicture(target, sheet, FW, FH, FW, FH, c.x, c.y, {c.hFlip, c.vFlip, 0}));
    }
}

TEST_F(SpriteTest, MaskColourIsNeverDrawn)
{
    Sprite sprite(sheet, FW, FH);
    sprite.goToFrame(7);
    sprite.draw(target, 2, 2);
    for (int flips = 0; flips < 4; flips++)
        sprite.draw(target, 12, 10, flips & 1, flips & 2, 0);
    int maskPixels = 0;
    for (int y = 0; y < target->h; y++)
        for (int x = 0; x < target->w; x++)
            maskPixels += getpixel(target, x, y) == maskColour();
    EXPECT_EQ(0, maskPixels);
    // Frame 7's hole is at (7, 4) of the frame; the plain draw left the target's pixel there.
    EXPECT_EQ(backgroundColour(), getpixel(target, 2 + 7, 2 + 4));
}

}
