// The image and sound tables: lazy loading, retry after a failed load,
// unloading, a picture of the caller's in a slot, the host path mapping, and
// the error type.
#include "Exception.h"
#include "FileBytes.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "files/ResPath.h"
#include "TempFolderTest.h"
#include "TestAllegro.h"
#include "TestPictures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace {

void saveBitmap(const std::string& path, int w, int h, int colour)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    BITMAP* picture = create_bitmap(w, h);
    clear_to_color(picture, colour);
    ASSERT_EQ(0, save_bmp(path.c_str(), picture, nullptr));
    destroy_bitmap(picture);
}

// A short 8-bit mono PCM wave, enough for the library's loader.
void saveWave(const std::string& path)
{
    const uint32_t samples = 64;
    FileBytes b;
    b.tag("RIFF");
    b.put32(36 + samples);
    b.tag("WAVE");
    b.tag("fmt ");
    b.put32(16);
    b.put16(1);
    b.put16(1);
    b.put32(11025);
    b.put32(11025);
    b.put16(1);
    b.put16(8);
    b.tag("data");
    b.put32(samples);
    for (uint32_t i = 0; i < samples; i++)
        b.bytes.push_back(static_cast<unsigned char>(128 + ((i & 8) ? 20 : -20)));
    writeFile(path, b.bytes);
}

class ResourceTables : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        cwd = new ScopedCwd(dir);
    }
    void TearDown() override
    {
        delete cwd;
        TempFolderTest::TearDown();
    }

    ScopedCwd* cwd = nullptr;
};

}

TEST(DataPaths, GameStylePathsMapToTheHostSeparator)
{
    startAllegro();
    EXPECT_EQ("res/tileset.bmp", localPath("res\\tileset.bmp"));
    EXPECT_EQ("res/sounds/jump.wav", localPath("res\\sounds\\jump.wav"));
    EXPECT_EQ("res/l1.map", localPath("res/l1.map"));
}

TEST(DataPaths, EveryIdentifierNamesItsOwnFile)
{
    ImgLib images;
    const char* expectedImages[IMG_TOTAL] = {"res\\tileset.bmp",  "res\\itemset.bmp",  "res\\cat.bmp",
                                             "res\\hook.bmp",     "res\\bullet.bmp",   "res\\start.bmp",
                                             "res\\prelevel.bmp", "res\\gameover.bmp", "res\\youwin.bmp"};
    for (int id = 0; id < IMG_TOTAL; id++)
        EXPECT_STREQ(expectedImages[id], images.filename_table(static_cast<IMG_ID>(id)));

    FXLib sounds;
    const char* expectedSounds[FX_TOTAL] = {
        "res\\sounds\\click.wav", "res\\sounds\\death.wav", "res\\sounds\\dig.wav",     "res\\sounds\\explosion.wav",
        "res\\sounds\\jump.wav",  "res\\sounds\\shot.wav",  "res\\sounds\\teleport.wav"};
    for (int id = 0; id < FX_TOTAL; id++)
        EXPECT_STREQ(expectedSounds[id], sounds.filename_table(static_cast<SOUND_FX>(id)));
}

TEST_F(ResourceTables, AnImageIsReadOnceAndSharedAfterwards)
{
    saveBitmap("res/cat.bmp", 96, 64, makecol(10, 20, 30));
    ImgLib images;

    BITMAP* first = images.getImg(IMG_CAT);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(96, first->w);

    // Gone from disk: a second request must not read the file again.
    std::filesystem::remove("res/cat.bmp");
    EXPECT_EQ(first, images.getImg(IMG_CAT));
}

TEST_F(ResourceTables, AMissingImageIsNullAndTriedAgainLater)
{
    ImgLib images;
    EXPECT_EQ(nullptr, images.getImg(IMG_HOOK));
    EXPECT_EQ(nullptr, images.getImg(IMG_HOOK));

    saveBitmap("res/hook.bmp", 16, 8, makecol(1, 2, 3));
    BITMAP* loaded = images.getImg(IMG_HOOK);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(16, loaded->w);
}

TEST_F(ResourceTables, UnloadingEmptiesTheSlotSoTheNextRequestReadsTheFileAgain)
{
    saveBitmap("res/start.bmp", 480, 320, makecol(200, 0, 0));
    ImgLib images;
    images.unloadImg(IMG_START);   // an empty slot: nothing happens

    ASSERT_NE(nullptr, images.getImg(IMG_START));
    images.unloadImg(IMG_START);
    saveBitmap("res/start.bmp", 240, 160, makecol(0, 200, 0));
    BITMAP* reloaded = images.getImg(IMG_START);
    ASSERT_NE(nullptr, reloaded);
    EXPECT_EQ(240, reloaded->w);

    images.unloadAll();
    images.unloadAll();   // a table already empty unloads nothing
}

TEST_F(ResourceTables, APictureGivenToASlotIsHandedOutInPlaceOfTheFile)
{
    saveBitmap("res/cat.bmp", 96, 32, makecol(10, 20, 30));
    ImgLib images;
    ASSERT_NE(nullptr, images.getImg(IMG_CAT));
    BITMAP* own = create_bitmap(1, 1);
    images.setImg(IMG_CAT, own);   // the file's picture is freed
    EXPECT_EQ(own, images.getImg(IMG_CAT));
    // The slot owns it now: unloading frees it, and the file comes back.
    images.unloadImg(IMG_CAT);
    BITMAP* reloaded = images.getImg(IMG_CAT);
    ASSERT_NE(nullptr, reloaded);
    EXPECT_EQ(96, reloaded->w);
}

TEST_F(ResourceTables, AMissingSoundIsSilentAndCountedEveryTime)
{
    FXLib sounds;
    for (int i = 0; i < 3; i++)
        sounds.playFx(FX_JUMP);
    EXPECT_EQ(3, sounds.getPlayCount(FX_JUMP));
    EXPECT_EQ(0, sounds.getPlayCount(FX_DEATH));
}

TEST_F(ResourceTables, ASoundFileThatAppearsLaterIsLoadedOnTheNextRequest)
{
    FXLib sounds;
    sounds.playFx(FX_CLICK);
    saveWave("res/sounds/click.wav");
    sounds.playFx(FX_CLICK);
    sounds.playFx(FX_CLICK);
    EXPECT_EQ(3, sounds.getPlayCount(FX_CLICK));
    sounds.unloadFx(FX_CLICK);
    sounds.unloadFx(FX_CLICK);
}

TEST(ErrorType, CarriesTheClassNameAndTheTextShownToThePlayer)
{
    try {
        throw Exception("Map", "Couldn't load MAP!");
    } catch (Exception caught) {
        EXPECT_STREQ("Map", caught.getName());
        EXPECT_STREQ("Couldn't load MAP!", caught.getDesc());
    }
}

// The game's pictures are read a row at a time straight into the game's depth;
// every pixel must be the one the library's loader and its conversion give.
void expectSamePixels(const std::string& gamePath, const std::string& hostPath)
{
    BITMAP* read = ImgLib::loadPicture(gamePath.c_str());
    BITMAP* library = load_bmp(hostPath.c_str(), nullptr);
    ASSERT_NE(nullptr, read) << gamePath;
    ASSERT_NE(nullptr, library) << gamePath;
    EXPECT_EQ(bitmap_color_depth(library), bitmap_color_depth(read)) << gamePath;
    ASSERT_EQ(library->w, read->w) << gamePath;
    ASSERT_EQ(library->h, read->h) << gamePath;
    int differing = 0;
    for (int y = 0; y < read->h; y++)
        for (int x = 0; x < read->w; x++)
            differing += getpixel(read, x, y) != getpixel(library, x, y);
    EXPECT_EQ(0, differing) << gamePath;
    destroy_bitmap(read);
    destroy_bitmap(library);
}

// makecol32's shifts as a display sets them, for one test; the library's own
// without a display are red lowest.
class ScopedShifts
{
public:
    ScopedShifts(int red, int green, int blue) : red(_rgb_r_shift_32), green(_rgb_g_shift_32), blue(_rgb_b_shift_32)
    {
        _rgb_r_shift_32 = red;
        _rgb_g_shift_32 = green;
        _rgb_b_shift_32 = blue;
    }
    ~ScopedShifts()
    {
        _rgb_r_shift_32 = red;
        _rgb_g_shift_32 = green;
        _rgb_b_shift_32 = blue;
    }

private:
    int red, green, blue;
};

struct Shifts
{
    const char* what;
    int red, green, blue;
};
const Shifts SHIFTS[] = {
    {"red lowest, as without a display", 0, 8, 16},
    {"as on a usual X display", 16, 8, 0},
    {"blue above red", 0, 16, 8},
};

TEST_F(ResourceTables, PicturesReadStraightHaveTheLibraryLoadersPixels)
{
    // Rows of 5 pixels end in a byte of padding; every pixel its own colour.
    BITMAP* odd = create_bitmap_ex(24, 5, 3);
    for (int y = 0; y < odd->h; y++)
        for (int x = 0; x < odd->w; x++)
            putpixel(odd, x, y, makecol24(40 * x + 7, 60 * y + 11, 255 - 30 * x));
    putpixel(odd, 2, 1, makecol24(255, 0, 255));
    ASSERT_EQ(0, save_bmp("odd.bmp", odd, nullptr));
    destroy_bitmap(odd);

    const std::filesystem::path res = POUNCE_RES_DIR;
    for (const Shifts& shifts : SHIFTS) {
        SCOPED_TRACE(shifts.what);
        const ScopedShifts display(shifts.red, shifts.green, shifts.blue);
        expectSamePixels("odd.bmp", "odd.bmp");
        ScopedCwd game(res.parent_path().string());
        for (const char* name :
             {"tileset", "itemset", "cat", "hook", "bullet", "start", "prelevel", "gameover", "youwin"})
            expectSamePixels(std::string("res\\") + name + ".bmp", (res / (std::string(name) + ".bmp")).string());
    }
}

// Rows the same as the row below share its memory, also across the pieces the
// file is read in (1000 pixels a row: ten rows a piece), and a picture drawn
// from them is the library loader's picture.
TEST_F(ResourceTables, ARowLikeTheOneBelowItIsKeptOnce)
{
    const int w = 1000;
    const int h = 40;
    auto colourOf = [](int y) {
        if (y >= 5 && y <= 25)
            return makecol24(10, 200, 30);   // a run over three pieces
        if (y >= 38)
            return makecol24(255, 0, 255);   // the bottom rows, read first
        return makecol24(6 * y, 255 - 6 * y, 90);
    };
    BITMAP* stored = create_bitmap_ex(24, w, h);
    for (int y = 0; y < h; y++)
        hline(stored, 0, y, w - 1, colourOf(y));
    putpixel(stored, w - 1, 11, makecol24(1, 2, 3));   // unlike the rows around only at the end
    putpixel(stored, w - 1, 12, makecol24(1, 2, 3));
    ASSERT_EQ(0, save_bmp("runs.bmp", stored, nullptr));
    destroy_bitmap(stored);

    for (const Shifts& shifts : SHIFTS) {
        SCOPED_TRACE(shifts.what);
        const ScopedShifts display(shifts.red, shifts.green, shifts.blue);
        expectSamePixels("runs.bmp", "runs.bmp");

        BITMAP* read = ImgLib::loadPicture("runs.bmp");
        ASSERT_NE(nullptr, read);
        for (int y = 0; y + 1 < h; y++) {
            // Rows 11 and 12 end in a pixel of their own: alike, and unlike 10 and 13.
            const bool same = (y >= 5 && y < 25 && y != 10 && y != 12) || y == 38;
            EXPECT_EQ(same, read->line[y] == read->line[y + 1]) << "row " << y;
        }
        // The 21 rows kept lie one after another at the end of the picture's
        // memory; the rows before them are never written.
        const size_t lineBytes = w * sizeof(uint32_t);
        unsigned char* const end = static_cast<unsigned char*>(read->dat) + h * lineBytes;
        std::set<unsigned char*> kept(read->line, read->line + h);
        EXPECT_EQ(21u, kept.size());
        EXPECT_EQ(end - 21 * lineBytes, *kept.begin());
        EXPECT_EQ(end - lineBytes, *kept.rbegin());
        // Drawn elsewhere, as the game draws its tiles and screens.
        BITMAP* library = load_bmp("runs.bmp", nullptr);
        ASSERT_NE(nullptr, library);
        BITMAP* fromRead = create_bitmap_ex(32, 300, h);
        BITMAP* fromLibrary = create_bitmap_ex(32, 300, h);
        clear_to_color(fromRead, 0);
        clear_to_color(fromLibrary, 0);
        masked_blit(read, fromRead, 800, 0, 0, 0, 200, h);
        masked_blit(library, fromLibrary, 800, 0, 0, 0, 200, h);
        blit(read, fromRead, 700, 3, 200, 3, 100, 30);
        blit(library, fromLibrary, 700, 3, 200, 3, 100, 30);
        EXPECT_TRUE(samePixels(fromRead, fromLibrary));
        destroy_bitmap(fromRead);
        destroy_bitmap(fromLibrary);
        destroy_bitmap(library);
        destroy_bitmap(read);
    }
}

// The tile sheet's 192 tiles after the drawn ones are all mask colour: their
// 384 rows are one row in memory, three quarters of the sheet not held.
TEST_F(ResourceTables, TheTileSheetsUnusedTilesTakeOneRow)
{
    const std::filesystem::path res = POUNCE_RES_DIR;
    ScopedCwd game(res.parent_path().string());
    BITMAP* sheet = ImgLib::loadPicture("res\\tileset.bmp");
    ASSERT_NE(nullptr, sheet);
    int kept = 0;
    for (int y = 0; y < sheet->h; y++)
        kept += y + 1 == sheet->h || sheet->line[y] != sheet->line[y + 1];
    EXPECT_LE(kept, 129);
    EXPECT_EQ(static_cast<unsigned>(bitmap_mask_color(sheet)), getpixel(sheet, 511, 200));
    destroy_bitmap(sheet);
}

// Pictures read ahead while the window opens. Each is read from its file
// before getImg is asked; the file is then taken away, so a picture in the
// slot can only be the one read ahead.
struct ReadAheadCase
{
    const char* what;
    Shifts display;
    bool kept;   // the display's form is the one read in
};
const ReadAheadCase READ_AHEAD_CASES[] = {
    {"usual display", {"", 16, 8, 0}, true},
    {"red lowest", {"", 0, 8, 16}, false},
};

TEST_F(ResourceTables, PicturesReadAheadAreKeptOnlyInTheDisplaysForm)
{
    BITMAP* drawn = create_bitmap_ex(24, 37, 21);
    for (int y = 0; y < drawn->h; y++)
        for (int x = 0; x < drawn->w; x++)
            putpixel(drawn, x, y, makecol24(7 * x, 255 - 11 * y, y < 10 ? 90 : 30));
    std::filesystem::create_directories("res");
    ASSERT_EQ(0, save_bmp("expected.bmp", drawn, nullptr));
    destroy_bitmap(drawn);

    for (const ReadAheadCase& c : READ_AHEAD_CASES) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file("expected.bmp", "res/start.bmp", std::filesystem::copy_options::overwrite_existing);
        ImgLib images;
        images.readAhead({IMG_START, IMG_HOOK});   // the hook's file is missing
        const ScopedShifts display(c.display.red, c.display.green, c.display.blue);
        std::filesystem::remove("res/start.bmp");

        BITMAP* start = images.getImg(IMG_START);
        EXPECT_EQ(c.kept, start != nullptr);
        if (start) {
            BITMAP* expected = load_bmp("expected.bmp", nullptr);
            ASSERT_NE(nullptr, expected);
            EXPECT_TRUE(samePixels(start, expected));
            destroy_bitmap(expected);
        }
        EXPECT_EQ(nullptr, images.getImg(IMG_HOOK));
    }
}

// Read ahead but never asked for: emptied with the table, and the next request
// reads the file as usual.
TEST_F(ResourceTables, PicturesReadAheadGoWithTheTable)
{
    const ScopedShifts display(16, 8, 0);
    saveBitmap("res/cat.bmp", 96, 64, makecol(10, 20, 30));
    ImgLib images;
    images.readAhead({IMG_CAT});
    images.unloadAll();
    saveBitmap("res/cat.bmp", 48, 32, makecol(10, 20, 30));
    BITMAP* cat = images.getImg(IMG_CAT);
    ASSERT_NE(nullptr, cat);
    EXPECT_EQ(48, cat->w);

    images.readAhead({IMG_ITEMSET, IMG_START});   // neither file is there
    EXPECT_EQ(nullptr, images.getImg(IMG_START));
}
