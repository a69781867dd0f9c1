// Presentation: the largest whole factor that fits an area, and the stretch
// that turns each pixel of the picture into a crisp square at its place.
#include "Display.h"
#include "TestAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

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
        {480, 320, 1},   {800, 600, 1},   {959, 1000, 1}, {960, 640, 2}, {1600, 1200, 3},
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

}
