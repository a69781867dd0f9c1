// The level pictures: levelshot draws every level whole, cell for cell, with
// the cat standing at its spawn cell.
#include "TestAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Shot
{
    int level;
    int cols;
    int rows;
    int spawnCol;
    int spawnRow;
};

TEST(LevelShotTest, DrawsEachWholeLevelWithTheCatAtItsSpawn)
{
    startAllegro();
    const std::string dir = makeTempDir();
    const std::string game = std::filesystem::path(POUNCE_RES_DIR).parent_path().string();
    const std::string command = std::string(POUNCE_LEVELSHOT_EXE) + " " + game + " " + dir;
    ASSERT_EQ(0, std::system(command.c_str()));

    // Sizes and spawn cells as the level sources give them.
    const Shot shots[] = {{1, 56, 15, 2, 11}, {2, 64, 18, 2, 6}, {3, 80, 20, 2, 17}};
    for (const Shot& s : shots) {
        SCOPED_TRACE("level " + std::to_string(s.level));
        BITMAP* picture = load_bmp((dir + "/level" + std::to_string(s.level) + ".bmp").c_str(), nullptr);
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(s.cols * 32, picture->w);
        EXPECT_EQ(s.rows * 32, picture->h);
        // The cat's standing frame, facing right, covers its spawn cell pixel
        // for pixel wherever the frame is not transparent (no spawn cell has
        // a foreground tile in front of the cat).
        int opaque = 0, covered = 0;
        const int x0 = s.spawnCol * 32, y0 = s.spawnRow * 32;
        BITMAP* cat = load_bmp((game + "/res/cat.bmp").c_str(), nullptr);
        ASSERT_NE(nullptr, cat);
        const int mask = bitmap_mask_color(cat);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (getpixel(cat, x, y) != mask) {
                    ++opaque;
                    covered += getpixel(picture, x0 + x, y0 + y) == getpixel(cat, x, y);
                }
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(opaque, covered);
        destroy_bitmap(cat);
        destroy_bitmap(picture);
    }
    removeTree(dir);
}

}   // namespace
