// The generated res files, read back with the library's own loaders: sizes and
// grids the game relies on, transparency where sprites are drawn masked, the
// tile flags, the font's colouring and the sounds' format.
#include "Cat.h"
#include "ScreenWords.h"
#include "TestAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string resPath(const std::string& name)
{
    return std::string(POUNCE_RES_DIR) + "/" + name;
}

struct BitmapDeleter
{
    void operator()(BITMAP* bmp) const { destroy_bitmap(bmp); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

Bitmap loadRes(const std::string& name)
{
    startAllegro();
    return Bitmap(load_bmp(resPath(name).c_str(), nullptr));
}

bool isMask(BITMAP* bmp, int x, int y)
{
    return getpixel(bmp, x, y) == bitmap_mask_color(bmp);
}

int maskedPixels(BITMAP* bmp, int left, int top, int w, int h)
{
    int count = 0;
    for (int y = top; y < top + h; y++)
        for (int x = left; x < left + w; x++)
            count += isMask(bmp, x, y);
    return count;
}

// Corners of a cell that the game draws masked must be see-through, or the
// picture would show as a box.
void expectClearCorners(BITMAP* bmp, int left, int top, int w, int h)
{
    EXPECT_TRUE(isMask(bmp, left, top));
    EXPECT_TRUE(isMask(bmp, left + w - 1, top));
    EXPECT_TRUE(isMask(bmp, left, top + h - 1));
    EXPECT_TRUE(isMask(bmp, left + w - 1, top + h - 1));
}

int luminance(int colour)
{
    return (getr(colour) * 299 + getg(colour) * 587 + getb(colour) * 114) / 1000;
}

}

TEST(ResImages, EveryPictureLoadsWithItsSizeAndGrid)
{
    struct Case
    {
        const char* file;
        int w, h;           // exact size, or 0 where only the grid matters
        int cellW, cellH;   // the grid the game cuts it into
        int minCells;
    };
    const std::vector<Case> cases = {
        {"tileset.bmp", 512, 512, 32, 32, 256}, {"itemset.bmp", 0, 0, 32, 32, 4},
        {"cat.bmp", 0, 0, 32, 32, 17},          {"hook.bmp", 0, 0, 0, 0, 0},
        {"bullet.bmp", 0, 0, 0, 0, 0},          {"start.bmp", 480, 320, 0, 0, 0},
        {"prelevel.bmp", 480, 320, 0, 0, 0},    {"gameover.bmp", 480, 320, 0, 0, 0},
        {"youwin.bmp", 480, 320, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Bitmap bmp = loadRes(c.file);
        ASSERT_TRUE(bmp);
        if (c.w) {
            EXPECT_EQ(c.w, bmp->w);
            EXPECT_EQ(c.h, bmp->h);
        }
        if (c.cellW) {
            EXPECT_EQ(0, bmp->w % c.cellW);
            EXPECT_EQ(0, bmp->h % c.cellH);
            EXPECT_GE((bmp->w / c.cellW) * (bmp->h / c.cellH), c.minCells);
        }
    }
}

TEST(ResImages, ProjectilesAreSmallMaskedPicturesPointingRight)
{
    for (const char* file : {"hook.bmp", "bullet.bmp"}) {
        SCOPED_TRACE(file);
        Bitmap bmp = loadRes(file);
        ASSERT_TRUE(bmp);
        EXPECT_LE(bmp->w, 32);
        EXPECT_LE(bmp->h, 32);
        EXPECT_GT(bmp->w, bmp->h) << "a picture for angle 0 lies along the x axis";
        expectClearCorners(bmp.get(), 0, 0, bmp->w, bmp->h);
        EXPECT_LT(maskedPixels(bmp.get(), 0, 0, bmp->w, bmp->h), bmp->w * bmp->h);
    }
}

TEST(ResImages, ItemIconsAndLifeIconAreMasked)
{
    Bitmap items = loadRes("itemset.bmp");
    ASSERT_TRUE(items);
    int perRow = items->w / 32;
    for (int icon = 0; icon < 4; icon++) {
        SCOPED_TRACE(icon);
        int left = (icon % perRow) * 32, top = (icon / perRow) * 32;
        expectClearCorners(items.get(), left, top, 32, 32);
        EXPECT_LT(maskedPixels(items.get(), left, top, 32, 32), 32 * 32 - 100) << "an icon is more than a speck";
    }
}

TEST(ResTiles, FlagFileMarksExactlyTheRoleTiles)
{
    FILE* in = std::fopen(resPath("tileflag.tsf").c_str(), "rb");
    ASSERT_TRUE(in);
    std::vector<int> bytes;
    for (int c; (c = std::fgetc(in)) != EOF;)
        bytes.push_back(c);
    std::fclose(in);
    ASSERT_EQ(256u, bytes.size());
    for (int tile = 0; tile < 256; tile++) {
        SCOPED_TRACE(tile);
        int expected = 0;
        if (tile == 6)
            expected = 7;   // loose soil: diggable
        if (tile == 7)
            expected = 6;   // cracked rock: explodable
        if (tile == 16)
            expected = 8;   // anchor ring: hookable
        EXPECT_EQ(expected, bytes[tile]);
    }
}

TEST(ResTiles, LayersHaveTheTransparencyTheirDrawingNeeds)
{
    Bitmap sheet = loadRes("tileset.bmp");
    ASSERT_TRUE(sheet);
    auto cellMasked = [&](int tile) { return maskedPixels(sheet.get(), (tile % 16) * 32, (tile / 16) * 32, 32, 32); };
    // The background layer is drawn opaque: a mask pixel there would show magenta.
    for (int tile = 48; tile <= 60; tile++) {
        SCOPED_TRACE(tile);
        EXPECT_EQ(0, cellMasked(tile));
    }
    // Solid and foreground tiles are drawn masked and must show something.
    for (int tile : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 19, 20, 24, 25, 26, 27, 28, 32, 33, 34, 35}) {
        SCOPED_TRACE(tile);
        EXPECT_LT(cellMasked(tile), 32 * 32 - 64);
    }
    // Pictures that stand in front of the sky leave it showing around them.
    for (int tile : {16, 17, 18, 19, 20, 24, 25, 26, 32, 33, 34, 35}) {
        SCOPED_TRACE(tile);
        EXPECT_GT(cellMasked(tile), 64);
        EXPECT_TRUE(isMask(sheet.get(), (tile % 16) * 32, (tile / 16) * 32));
    }
    // Plain sky is the colour the play view clears to, so empty cells and sky tiles match.
    int sky = makecol(86, 198, 226);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            ASSERT_EQ(sky, getpixel(sheet.get(), (57 % 16) * 32 + x, (57 / 16) * 32 + y));
}

TEST(ResCat, EveryPoseStandsInItsBoxOnTheMaskColour)
{
    Bitmap cat = loadRes("cat.bmp");
    ASSERT_TRUE(cat);
    int perRow = cat->w / 32;
    for (int frame : {0, 1, 2, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16}) {
        SCOPED_TRACE(frame);
        int left = (frame % perRow) * 32, top = (frame / perRow) * 32;
        expectClearCorners(cat.get(), left, top, 32, 32);
        // The box bottom is the ground: the cat's feet (or, dead, its body) touch it.
        if (frame != 6) {
            EXPECT_LT(maskedPixels(cat.get(), left, top + 31, 32, 1), 32) << "nothing on the bottom row";
        }
        int minX = 32, maxX = -1;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++)
                if (!isMask(cat.get(), left + x, top + y)) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        EXPECT_LE(minX, 6);
        EXPECT_GE(maxX, 25);
    }
}

TEST(ResFont, LoadsAsBitmapFontAndPrintsInTheAskedColour)
{
    startAllegro();
    FONT* f = load_bitmap_font(resPath("font.bmp").c_str(), nullptr, nullptr);
    ASSERT_TRUE(f);
    for (int c = ' '; c <= '~'; c++) {
        char text[2] = {static_cast<char>(c), 0};
        EXPECT_GT(text_length(f, text), 0) << "no glyph for " << c;
    }
    // Every prompt fits the window from where the game prints it: the
    // screens' own from their corners, one naming a moved jump centred on the
    // signs at x 318 and from x 110 on the pre-level board.
    EXPECT_LE(295 + text_height(f), 320);
    EXPECT_LE(270 + text_length(f, "[Press Space]"), 480);
    EXPECT_LE(120 + text_length(f, "[Press it Again]"), 480);
    EXPECT_LE(318 + text_length(f, goOnPrompt("Z", "").c_str()) / 2, 480);
    EXPECT_LE(110 + text_length(f, goOnPrompt("Z", "").c_str()), 480);

    for (int colour : {makecol(255, 255, 255), makecol(192, 192, 192)}) {
        SCOPED_TRACE(colour);
        Bitmap target(create_bitmap(200, 40));
        int ground = makecol(10, 20, 30);
        clear_to_color(target.get(), ground);
        textprintf_ex(target.get(), f, 5, 5, colour, -1, "%s", "[Press Space]");
        int inked = 0;
        for (int y = 0; y < target->h; y++)
            for (int x = 0; x < target->w; x++) {
                int c = getpixel(target.get(), x, y);
                ASSERT_TRUE(c == ground || c == colour) << "stray colour at " << x << "," << y;
                inked += c == colour;
            }
        EXPECT_GT(inked, 100);
    }
    destroy_font(f);
}

TEST(ResScreens, PromptsAndItemIconFallOnCalmDarkGround)
{
    startAllegro();
    FONT* f = load_bitmap_font(resPath("font.bmp").c_str(), nullptr, nullptr);
    ASSERT_TRUE(f);
    struct Case
    {
        const char* file;
        std::string text;
        int x, y;
        bool centred;
    };
    // Each screen's own prompt with the game's keys; the pre-level board's
    // naming a moved jump with a long key name beside the cats (on the other
    // screens the game grows the sign under it), and each item's caption.
    std::vector<Case> cases = {
        {"start.bmp", "[Press Space]", 270, 295, false},
        {"prelevel.bmp", "[Press it Again]", 120, 245, false},
        {"gameover.bmp", "[AGAIN!!]", 270, 295, false},
        {"youwin.bmp", "[TAKE THAT!]", 270, 295, false},
        {"prelevel.bmp", goOnPrompt("SCRLOCK", ""), 110, 245, false},
    };
    for (int item = 0; item < PLAYER_ITEM_COUNT; item++) {
        const ItemCaption caption = itemCaption(item, "C", "UP");
        cases.push_back({"prelevel.bmp", caption.name, 240, 214, true});
        cases.push_back({"prelevel.bmp", caption.use, 240, 226, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(": ") + c.text);
        Bitmap screen = loadRes(c.file);
        ASSERT_TRUE(screen);
        // White or light-grey letters need a dark ground under every pixel they may cover.
        int w = text_length(f, c.text.c_str()), h = text_height(f);
        const int left = c.centred ? c.x - w / 2 : c.x;
        for (int y = c.y; y < c.y + h; y++)
            for (int x = left; x < left + w; x++)
                ASSERT_LT(luminance(getpixel(screen.get(), x, y)), 110) << "bright pixel at " << x << "," << y;
    }
    // The pre-level icon is drawn masked at (224,160): its cell is left plain.
    Bitmap pre = loadRes("prelevel.bmp");
    ASSERT_TRUE(pre);
    int ground = getpixel(pre.get(), 224, 160);
    for (int y = 160; y < 192; y++)
        for (int x = 224; x < 256; x++)
            ASSERT_EQ(ground, getpixel(pre.get(), x, y)) << x << "," << y;
    destroy_font(f);
}

TEST(ResSounds, EveryEffectIsAShortCleanMonoSample)
{
    startAllegro();
    for (const char* name : {"click", "death", "dig", "explosion", "jump", "shot", "teleport"}) {
        SCOPED_TRACE(name);
        SAMPLE* sample = load_sample(resPath(std::string("sounds/") + name + ".wav").c_str());
        ASSERT_TRUE(sample);
        EXPECT_TRUE(sample->bits == 8 || sample->bits == 16);
        EXPECT_EQ(0, sample->stereo);
        EXPECT_GE(sample->freq, 11025);
        EXPECT_LT(static_cast<double>(sample->len) / sample->freq, 1.0);
        ASSERT_GT(sample->len, 0u);

        // The library keeps samples unsigned, centred on half scale.
        int centre = sample->bits == 16 ? 0x8000 : 0x80;
        auto at = [&](unsigned long i) {
            if (sample->bits == 16)
                return static_cast<int>(static_cast<const unsigned short*>(sample->data)[i]) - centre;
            return static_cast<int>(static_cast<const unsigned char*>(sample->data)[i]) - centre;
        };
        int peak = 0;
        for (unsigned long i = 0; i < sample->len; i++)
            peak = std::max(peak, std::abs(at(i)));
        EXPECT_GT(peak, centre / 2) << "normalised effects are loud";
        EXPECT_LE(std::abs(at(0)), centre / 50) << "starts with a click";
        EXPECT_LE(std::abs(at(sample->len - 1)), centre / 50) << "ends with a click";
        destroy_sample(sample);
    }
}
