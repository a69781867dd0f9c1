/*
 * Paints test bitmaps whose colours encode a tile number and a place inside the tile, reads those
 * colours back, and builds map files in memory. originOf undoes tilePixel, so both must use the
 * same scale of 8. The leftover and background colours cannot pass for tile pixels because their
 * green is no multiple of 8.
 */
#include "TileFixtures.h"

#include <allegro.h>

#include "Map.h"

void BitmapDeleter::operator()(BITMAP* bitmap) const
{
    destroy_bitmap(bitmap);
}

int tilePixel(int tile, int localX, int localY)
{
    // The largest local coordinate, 31, gives 248, so green and blue still fit a byte.
    return makecol32(tile, localX * 8, localY * 8);
}

int leftoverPixel()
{
    return makecol32(255, 255, 255);
}

int backgroundPixel()
{
    return makecol32(1, 3, 7);
}

BITMAP* makeTileSheet(int w, int h, int tileW, int tileH, bool holes)
{
    BITMAP* sheet = create_bitmap_ex(32, w, h);
    clear_to_color(sheet, leftoverPixel());
    // Whole tiles only: with w 70 and tileW 32, across is 2 and the last 6 columns keep the
    // leftover colour.
    int across = w / tileW;
    int down = h / tileH;
    for (int row = 0; row < down; row++)
        for (int col = 0; col < across; col++) {
            int tile = col + row * across;
            for (int y = 0; y < tileH; y++)
                for (int x = 0; x < tileW; x++)
                    putpixel(sheet, col * tileW + x, row * tileH + y, tilePixel(tile, x, y));
            if (holes)
                putpixel(sheet, col * tileW + 1, row * tileH, MASK_COLOR_32);
        }
    return sheet;
}

TileOrigin originOf(BITMAP* bitmap, int x, int y)
{
    int pixel = getpixel(bitmap, x, y);
    int green = getg32(pixel);
    int blue = getb32(pixel);
    if (pixel == backgroundPixel() || pixel == leftoverPixel() || pixel == MASK_COLOR_32 || green % 8 != 0 ||
        blue % 8 != 0)
        return TileOrigin{-1, -1, -1};
    // Pixel (5, 24, 16) gives tile 5 at local (3, 2).
    return TileOrigin{getr32(pixel), green / 8, blue / 8};
}

BITMAP* makeTileTarget(int w, int h)
{
    BITMAP* target = create_bitmap_ex(32, w, h);
    clear_to_color(target, backgroundPixel());
    return target;
}

bool isBlank(BITMAP* target)
{
    for (int y = 0; y < target->h; y++)
        for (int x = 0; x < target->w; x++)
            if (getpixel(target, x, y) != backgroundPixel())
                return false;
    return true;
}

std::vector<unsigned char> mapFileBytes(int cols, int rows, const std::vector<unsigned char>& planes)
{
    std::vector<unsigned char> bytes;
    // Each count takes one byte, so only 0 to 255 survive the cast.
    bytes.push_back(static_cast<unsigned char>(cols));
    bytes.push_back(static_cast<unsigned char>(rows));
    bytes.insert(bytes.end(), planes.begin(), planes.end());
    return bytes;
}

MapPlanes::MapPlanes(int cols, int rows, unsigned char fill)
    : cols(cols), rows(rows), bytes(static_cast<size_t>(MAP_PLANES * cols * rows), fill)
{
    // The fill has reached the flag plane too, so it is zeroed here.
    for (int row = 0; row < rows; row++)
        for (int col = 0; col < cols; col++)
            at(MAP_FLAG_PLANE, col, row) = 0;
}

unsigned char& MapPlanes::at(int plane, int col, int row)
{
    // In a 4 × 3 map, plane 1, column 2, row 1 is byte (1 * 3 + 1) * 4 + 2 = 18.
    return bytes[static_cast<size_t>((plane * rows + row) * cols + col)];
}

std::vector<unsigned char> MapPlanes::file() const
{
    return mapFileBytes(cols, rows, bytes);
}
