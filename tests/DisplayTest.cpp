// Presentation: the largest whole factor that fits an area, and the stretch
// that turns each pixel of the picture into a crisp square at its place.
#include "desktop/Display.h"
#include "TestAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Fit
{
    int areaW;
    int areaH;
    int scale;
};

TEST(DisplayTest, LargestScaleIsTheWholeFactorThatFitsBothWays)
{
    const Fit cases[] = {
        {480, 320, 1},   {800, 600, 1},   {959, 1000, 1},  {960, 640, 2}, {1600, 1200, 3},
        {1920, 1080, 3}, {3840, 2160, 6}, {2560, 1440, 4}, {100, 100, 1}, {0, 0, 1},
    };
    for (const Fit& c : cases)
        EXPECT_EQ(c.scale, Display::largestScale(480, 320, c.areaW, c.areaH)) << c.areaW << "x" << c.areaH;
}

TEST(DisplayTest, StretchMakesEveryPixelASquareInPlace)
{
    startAllegro();
    // Asymmetric, every pixel its own colour: a wrong row, column or mirror
    // shows in one pixel.
    BITMAP* picture = create_bitmap(3, 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            putpixel(picture, x, y, makecol(40 + 60 * x, 20 + 100 * y, 7 * x + 3 * y));

    const int border = makecol(255, 0, 255);
    for (int scale : {1, 2, 3, 5}) {
        const int ox = 2, oy = 1;
        BITMAP* target = create_bitmap(3 * scale + 4, 2 * scale + 3);
        clear_to_color(target, border);
        Display::stretch(picture, target, scale, ox, oy);
        for (int y = 0; y < target->h; y++)
            for (int x = 0; x < target->w; x++) {
                const bool inside = x >= ox && x < ox + 3 * scale && y >= oy && y < oy + 2 * scale;
                const int expected = inside ? getpixel(picture, (x - ox) / scale, (y - oy) / scale) : border;
                ASSERT_EQ(expected, getpixel(target, x, y)) << "scale " << scale << " at " << x << "," << y;
            }
        destroy_bitmap(target);
    }
    destroy_bitmap(picture);
}

TEST(DisplayTest, StretchOfTheWholePictureAtEachFactorIsExact)
{
    startAllegro();
    BITMAP* picture = create_bitmap(480, 320);
    for (int y = 0; y < 320; y++)
        for (int x = 0; x < 480; x++)
            putpixel(picture, x, y, makecol(x & 255, y & 255, (x ^ y) & 255));
    for (int scale : {2, 3, 4}) {
        BITMAP* target = create_bitmap(480 * scale, 320 * scale);
        Display::stretch(picture, target, scale, 0, 0);
        int wrong = 0;
        for (int y = 0; y < target->h; y++)
            for (int x = 0; x < target->w; x++)
                wrong += getpixel(target, x, y) != getpixel(picture, x / scale, y / scale);
        EXPECT_EQ(0, wrong) << "scale " << scale;
        destroy_bitmap(target);
    }
    destroy_bitmap(picture);
}

// Every byte of the target after Display::stretch is the byte the library's
// stretch_blit leaves, at each depth the game can run in, for a picture of
// odd size with no two neighbouring pixels alike.
struct Placement
{
    const char* what;
    int x;
    int y;
    int clipRight;   // the target's clip ends this many pixels short
};

int bytesPerPixel(int depth)
{
    return (depth + 7) / 8;
}

BITMAP* noisePicture(int depth, int w, int h)
{
    BITMAP* picture = create_bitmap_ex(depth, w, h);
    unsigned state = 12345;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w * bytesPerPixel(depth); x++) {
            state = state * 1103515245u + 12345u;
            picture->line[y][x] = static_cast<unsigned char>(state >> 16);
        }
    return picture;
}

TEST(DisplayTest, StretchLeavesTheBytesOfTheLibrarysStretchAtEveryDepth)
{
    startAllegro();
    const int w = 13, h = 7;
    const Placement placements[] = {
        {"inside, off the corner", 3, 2, 0},
        {"at the corner", 0, 0, 0},
        {"partly above and left", -5, -4, 0},
        {"past the clip", 1, 1, 6},
    };
    for (int depth : {8, 15, 16, 24, 32}) {
        BITMAP* picture = noisePicture(depth, w, h);
        for (int factor : {2, 3, 4, 5})
            for (const Placement& p : placements) {
                BITMAP* ours = create_bitmap_ex(depth, w * factor + 7, h * factor + 5);
                BITMAP* library = create_bitmap_ex(depth, ours->w, ours->h);
                for (BITMAP* target : {ours, library}) {
                    clear_to_color(target, 0);
                    set_clip_rect(target, 0, 0, target->w - 1 - p.clipRight, target->h - 1);
                }
                Display::stretch(picture, ours, factor, p.x, p.y);
                stretch_blit(picture, library, 0, 0, w, h, p.x, p.y, w * factor, h * factor);
                for (int y = 0; y < ours->h; y++)
                    ASSERT_EQ(0, std::memcmp(ours->line[y], library->line[y], ours->w * bytesPerPixel(depth)))
                        << depth << "-bit, " << factor << "x, " << p.what << ", row " << y;
                destroy_bitmap(ours);
                destroy_bitmap(library);
            }
        destroy_bitmap(picture);
    }
}

// A scaled window is sent only the rows that changed: after any series of
// pictures it shows what a whole stretch of the last one shows.
TEST(DisplayTest, ChangedRowsLeaveTheWindowAsAWholeStretchWould)
{
    startAllegro();
    const int w = 11, h = 9, factor = 3, x = 2, y = 1;
    BITMAP* picture = create_bitmap(w, h);
    BITMAP* shown = create_bitmap(w * factor + 4, h * factor + 3);
    BITMAP* whole = create_bitmap(shown->w, shown->h);
    clear_to_color(shown, makecol(255, 0, 255));
    clear_to_color(picture, makecol(10, 20, 30));
    std::vector<unsigned char> kept;

    struct Step
    {
        const char* what;
        int top;   // rows top..end-1 of the picture get a new colour
        int end;
    };
    const Step steps[] = {
        {"the first picture", 0, 0}, {"a row in the middle", 4, 5}, {"the first and the last row", 0, 1},
        {"nothing", 0, 0},           {"every row", 0, h},           {"two rows apart", 2, 3},
    };
    int colour = 0;
    for (const Step& step : steps) {
        for (int row = step.top; row < step.end; row++)
            for (int col = 0; col < w; col++)
                putpixel(picture, col, row, makecol(colour += 7, 255 - row * 20, col * 20));
        if (step.top == 0 && step.end == 1)
            putpixel(picture, w - 1, h - 1, makecol(1, 2, 3));
        if (step.top == 2)
            putpixel(picture, 5, 6, makecol(4, 5, 6));
        Display::stretchChanged(picture, shown, factor, x, y, kept, false);
        blit(shown, whole, 0, 0, 0, 0, shown->w, shown->h);
        Display::stretch(picture, whole, factor, x, y);
        for (int row = 0; row < shown->h; row++)
            ASSERT_EQ(0, std::memcmp(shown->line[row], whole->line[row], shown->w * 4)) << step.what << ", row " << row;
    }

    // A new window starts black: the whole picture is drawn again.
    clear_to_color(shown, 0);
    Display::stretchChanged(picture, shown, factor, x, y, kept, true);
    clear_to_color(whole, 0);
    Display::stretch(picture, whole, factor, x, y);
    for (int row = 0; row < shown->h; row++)
        ASSERT_EQ(0, std::memcmp(shown->line[row], whole->line[row], shown->w * 4)) << "a new window, row " << row;

    destroy_bitmap(whole);
    destroy_bitmap(shown);
    destroy_bitmap(picture);
}

}
