// Pictures in res that the library's loaders take in but cannot read safely,
// or that the game cannot use: they must end in the game's usual refusals (a
// missing picture, the built-in font), never in a crash.
#include "Cat.h"
#include "Exception.h"
#include "FileBytes.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "LevelFixture.h"
#include "TempFolderTest.h"
#include "TestAllegro.h"
#include "World.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A Windows BMP header of a 24-bit picture of w x h pixels, without the
// pixels. The library's loader takes a negative width and height together
// and hands back a bitmap of that "size".
std::vector<unsigned char> bmpHeader(int32_t w, int32_t h)
{
    FileBytes b{{'B', 'M'}};
    // clang-format off
    b.put32(54); b.put16(0); b.put16(0); b.put32(54);
    b.put32(40); b.put32(static_cast<uint32_t>(w)); b.put32(static_cast<uint32_t>(h)); b.put16(1); b.put16(24);
    b.put32(0); b.put32(0); b.put32(2834); b.put32(2834); b.put32(0); b.put32(0);
    // clang-format on
    return b.bytes;
}

// The same for an OS/2 header, which holds the size in 16 bits.
std::vector<unsigned char> os2BmpHeader(uint16_t w, uint16_t h)
{
    FileBytes b{{'B', 'M'}};
    // clang-format off
    b.put32(26); b.put16(0); b.put16(0); b.put32(26);
    b.put32(12); b.put16(w); b.put16(h); b.put16(1); b.put16(24);
    // clang-format on
    return b.bytes;
}

// An 8 x 4 picture of 8 or 4 bits a pixel with a grey palette and the given
// run-length encoded pixels (compression 1 for 8 bits, 2 for 4 bits).
std::vector<unsigned char> rleBmp(int bits, const std::vector<unsigned char>& pixels)
{
    const uint32_t colours = bits == 8 ? 256 : 16;
    const uint32_t offset = 54 + 4 * colours;
    FileBytes b{{'B', 'M'}};
    // clang-format off
    b.put32(offset + static_cast<uint32_t>(pixels.size())); b.put16(0); b.put16(0); b.put32(offset);
    b.put32(40); b.put32(8); b.put32(4); b.put16(1); b.put16(static_cast<uint16_t>(bits));
    b.put32(bits == 8 ? 1 : 2); b.put32(static_cast<uint32_t>(pixels.size())); b.put32(2834); b.put32(2834);
    b.put32(0); b.put32(0);
    // clang-format on
    for (uint32_t i = 0; i < colours; i++) {
        const unsigned char grey = static_cast<unsigned char>(i * (256 / colours));
        b.bytes.insert(b.bytes.end(), {grey, grey, grey, 0});
    }
    b.bytes.insert(b.bytes.end(), pixels.begin(), pixels.end());
    return b.bytes;
}

class DataFaultTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        writeLevelRes(dir, {"S.E", "###"});
    }
};

TEST_F(DataFaultTest, APictureWithoutAPositiveSizeIsNoPicture)
{
    ScopedCwd cwd(dir);
    struct Case
    {
        int32_t w, h;
    };
    // Stored from the top (a negative height), which the library's loader
    // cannot read; both negative, which it loads as a bitmap of negative size.
    for (const Case& c : std::vector<Case>{{128, -445}, {-64, -64}, {-100, -70}, {-1, -1}, {0, 5}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        writeFile(dir + "/res/hook.bmp", bmpHeader(c.w, c.h));
        ImgLib images;
        EXPECT_EQ(nullptr, images.getImg(IMG_HOOK));
    }
}

// A size whose byte count overflows the library's arithmetic made its loader
// write far past the bitmap it had allocated (a crash at start-up).
TEST_F(DataFaultTest, APictureTooLargeForTheLoadersArithmeticIsNoPicture)
{
    ScopedCwd cwd(dir);
    // Cut off inside the height, which the loader then reads as -1.
    std::vector<unsigned char> cut = bmpHeader(-822083584, 0);
    cut.resize(22);
    const std::vector<std::vector<unsigned char>> headers = {
        bmpHeader(0x71000010, 2048), cut, bmpHeader(65536, 65536), bmpHeader(-65536, -65536),
        os2BmpHeader(65535, 65535),
    };
    for (size_t i = 0; i < headers.size(); i++) {
        SCOPED_TRACE("header " + std::to_string(i));
        writeFile(dir + "/res/bullet.bmp", headers[i]);
        ImgLib images;
        EXPECT_EQ(nullptr, images.getImg(IMG_BULLET));
    }
}

// The library's loader reads everything before the pixels as palette, four
// bytes an entry, whether the file holds it or not: pixels said to start 2 GB
// in (found by fuzzing) kept it reading the end of the file for seconds.
TEST_F(DataFaultTest, APictureWhosePixelsStartPastTheEndOfTheFileIsNoPicture)
{
    ScopedCwd cwd(dir);
    struct Case
    {
        const char* what;
        uint32_t pixelsAt;
        bool loads;
    };
    const int w = 16, h = 32;
    const uint32_t pixelBytes = w * 3 * h;
    const std::vector<Case> cases = {
        {"right after the headers", 54, true},
        {"at the end of the file", 54 + pixelBytes, true},
        {"a palette entry past the end", 54 + pixelBytes + 4, false},
        {"2 GB in", 0x79000030, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> file = bmpHeader(w, h);
        file.resize(file.size() + pixelBytes, 0x40);
        for (int i = 0; i < 4; i++)
            file[10 + i] = static_cast<unsigned char>(c.pixelsAt >> 8 * i);
        writeFile(dir + "/res/hook.bmp", file);
        ImgLib images;
        EXPECT_EQ(c.loads, images.getImg(IMG_HOOK) != nullptr);
    }
}

// The library's run-length decoder writes wherever the runs lead, past the
// bitmap when they are longer than a row or the file stops inside one (found
// under valgrind after a heap corruption while fuzzing the picture loader).
TEST_F(DataFaultTest, RunLengthEncodedPicturesAreNotRead)
{
    ScopedCwd cwd(dir);
    struct Case
    {
        const char* what;
        std::vector<unsigned char> file;
    };
    const std::vector<Case> cases = {
        {"runs longer than the picture", rleBmp(8, {255, 7, 255, 7, 0, 1})},
        {"a file that stops inside a run", rleBmp(8, {4, 7})},
        {"4-bit runs longer than the picture", rleBmp(4, {255, 0x77, 255, 0x77, 0, 1})},
        {"a well-formed picture", rleBmp(8, {8, 1, 0, 0, 8, 2, 0, 0, 8, 3, 0, 0, 8, 4, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir + "/res/start.bmp", c.file);
        ImgLib images;
        EXPECT_EQ(nullptr, images.getImg(IMG_START));
    }
}

TEST_F(DataFaultTest, SheetsWithoutAPositiveSizeEndInTheUsualRefusals)
{
    ScopedCwd cwd(dir);
    struct Case
    {
        const char* file;
        const char* desc;
    };
    const std::vector<Case> cases = {
        {"res/cat.bmp", "Bitmap can't be NULL"},
        {"res/itemset.bmp", "NULL BITMAP!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeLevelRes(dir, {"S.E", "###"});
        writeFile(dir + "/" + c.file, bmpHeader(-96, -64));
        ImgLib images;
        FXLib sounds;
        BITMAP* buffer = create_bitmap(480, 320);
        try {
            World world(&images, &sounds, buffer);
            ADD_FAILURE() << "the World was built";
        } catch (const Exception& e) {
            EXPECT_STREQ(c.desc, e.getDesc());
        }
        images.unloadAll();
        destroy_bitmap(buffer);
    }
}

// The library's font loader would cut glyphs from a bitmap of negative size
// and crash; the game keeps the built-in font and draws its screens with it.
TEST_F(DataFaultTest, AFontPictureWithoutAPositiveSizeLeavesTheBuiltInFont)
{
    ScopedCwd cwd(dir);
    writeFile(dir + "/res/font.bmp", bmpHeader(-128, -67));
    ImgLib images;
    FXLib sounds;
    BITMAP* buffer = create_bitmap(480, 320);
    {
        World world(&images, &sounds, buffer);
        clear_to_color(buffer, makecol(0, 0, 0));
        world.render();
        int lit = 0;
        for (int y = 290; y < 310; y++)
            for (int x = 270; x < 480; x++)
                lit += getpixel(buffer, x, y) != makecol(0, 0, 0);
        EXPECT_GT(lit, 0) << "the title prompt is drawn";
    }
    images.unloadAll();
    destroy_bitmap(buffer);
}

}
