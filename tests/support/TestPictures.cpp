#include "TestPictures.h"

#include <allegro.h>

#include <cstdio>
#include <sstream>

int maskColour()
{
    return makecol(255, 0, 255);
}

int backgroundColour()
{
    return makecol(70, 70, 70);
}

int markColour()
{
    return makecol(0, 0, 0);
}

int stripColour()
{
    return makecol(250, 250, 0);
}

int frameColour(int frame)
{
    return makecol(20 + 9 * frame, 220 - 7 * frame, 90 + 5 * frame);
}

BITMAP* makeSheet(int cols, int rows, int frameW, int frameH, int extraW, int extraH)
{
    BITMAP* sheet = create_bitmap(cols * frameW + extraW, rows * frameH + extraH);
    clear_to_color(sheet, stripColour());
    for (int f = 0; f < cols * rows; f++) {
        int left = (f % cols) * frameW;
        int top = (f / cols) * frameH;
        rectfill(sheet, left, top, left + frameW - 1, top + frameH - 1, frameColour(f));
        putpixel(sheet, left, top, markColour());
        putpixel(sheet, left + 1, top, markColour());
        // The hole moves from frame to frame, so a frame change that kept the
        // previous frame's pixel under the hole would show.
        putpixel(sheet, left + frameW - 1, top + 1 + f % (frameH - 2), maskColour());
    }
    return sheet;
}

BITMAP* makeTarget(int w, int h)
{
    BITMAP* target = create_bitmap(w, h);
    clear_to_color(target, backgroundColour());
    return target;
}

::testing::AssertionResult showsPicture(BITMAP* target, BITMAP* src, int srcX, int srcY, int w, int h, int x, int y,
                                        Placement placement)
{
    bool turnedSideways = placement.quarterTurns % 2 == 1;
    int outW = turnedSideways ? h : w;
    int outH = turnedSideways ? w : h;
    int left = turnedSideways ? x + (w - h) / 2 : x;
    int top = turnedSideways ? y + (h - w) / 2 : y;

    int wrong = 0;
    std::ostringstream first;
    for (int ty = 0; ty < target->h; ty++) {
        for (int tx = 0; tx < target->w; tx++) {
            int expected = backgroundColour();
            int u = tx - left;
            int v = ty - top;
            if (u >= 0 && u < outW && v >= 0 && v < outH) {
                // Undo the turn, then the mirrors, to find the source pixel.
                int i = u;
                int j = v;
                switch (placement.quarterTurns) {
                case 1:
                    i = v;
                    j = h - 1 - u;
                    break;
                case 2:
                    i = w - 1 - u;
                    j = h - 1 - v;
                    break;
                case 3:
                    i = w - 1 - v;
                    j = u;
                    break;
                default: break;
                }
                if (placement.mirrorX)
                    i = w - 1 - i;
                if (placement.mirrorY)
                    j = h - 1 - j;
                int pixel = getpixel(src, srcX + i, srcY + j);
                if (pixel != maskColour())
                    expected = pixel;
            }
            int actual = getpixel(target, tx, ty);
            if (actual != expected && wrong++ == 0)
                first << "first at (" << tx << ", " << ty << "): expected " << std::hex << expected << ", got "
                      << actual;
        }
    }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " wrong pixels, " << first.str();
}

bool samePixels(BITMAP* a, BITMAP* b)
{
    if (a->w != b->w || a->h != b->h)
        return false;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

std::uint64_t pictureHash(BITMAP* picture)
{
    std::uint64_t hash = 14695981039346656037ull;
    const int rowBytes = picture->w * ((bitmap_color_depth(picture) + 7) / 8);
    for (int y = 0; y < picture->h; y++) {
        const unsigned char* row = picture->line[y];
        for (int i = 0; i < rowBytes; i++) {
            hash ^= row[i];
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

std::string pictureHashText(BITMAP* picture)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(pictureHash(picture)));
    return text;
}
