// The shell's notes over the picture: a note stays its ticks and goes, a
// mark stays while set, each says when the picture must be drawn again, and
// both are drawn where they belong: the note near the top, under the row of
// the lives, the item and the level, the mark in the top right corner.
#include "desktop/ScreenNotes.h"
#include "TestAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Picture = std::unique_ptr<BITMAP, decltype(&destroy_bitmap)>;

// The bounding box of the pixels that differ from the ground.
struct Box
{
    int left = 9999, top = 9999, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

Box drawnBox(BITMAP* picture, int ground)
{
    Box box;
    for (int y = 0; y < picture->h; y++)
        for (int x = 0; x < picture->w; x++)
            if (getpixel(picture, x, y) != ground) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

TEST(ScreenNotes, ANoteStaysItsTicksThenGoesAndSaysWhenThePictureChanges)
{
    ScreenNotes notes;
    EXPECT_FALSE(notes.changed());
    notes.showNote("Music 60 %", 3);
    EXPECT_TRUE(notes.changed());
    EXPECT_EQ("Music 60 %", notes.note());
    startAllegro();
    Picture picture(create_bitmap(480, 320), destroy_bitmap);
    notes.draw(picture.get(), font);
    EXPECT_FALSE(notes.changed());
    notes.tick();
    notes.tick();
    EXPECT_FALSE(notes.changed()) << "the same note, still shown";
    notes.showNote("Music 60 %", 3);
    EXPECT_FALSE(notes.changed()) << "shown again as it is: only its time starts again";
    notes.tick();
    notes.tick();
    notes.tick();
    EXPECT_TRUE(notes.changed()) << "gone";
    EXPECT_EQ("", notes.note());
    notes.showNote("Effects 40 %");
    for (int t = 1; t < ScreenNotes::NOTE_TICKS; t++)
        notes.tick();
    EXPECT_EQ("Effects 40 %", notes.note());
    notes.tick();
    EXPECT_EQ("", notes.note());
}

TEST(ScreenNotes, TheNoteIsAtTheTopClearOfTheLivesAndTheMarkInTheCorner)
{
    startAllegro();
    const int ground = makecol(86, 198, 226);
    Picture picture(create_bitmap(480, 320), destroy_bitmap);

    ScreenNotes notes;
    notes.showNote("Music off");
    clear_to_color(picture.get(), ground);
    notes.draw(picture.get(), font);
    const Box note = drawnBox(picture.get(), ground);
    ASSERT_FALSE(note.empty());
    EXPECT_GT(note.top, 10 + 32 + 2) << "under the lives' row";
    EXPECT_LT(note.bottom, 80);
    EXPECT_NEAR(480 - 1 - note.right, note.left, 1) << "centred";

    ScreenNotes marks;
    marks.setMark("REPLAY");
    EXPECT_TRUE(marks.changed());
    clear_to_color(picture.get(), ground);
    marks.draw(picture.get(), font);
    const Box mark = drawnBox(picture.get(), ground);
    ASSERT_FALSE(mark.empty());
    EXPECT_GT(mark.left, 360);
    EXPECT_LT(mark.top, 10);
    EXPECT_LT(mark.bottom, 30);
    int gold = 0;
    for (int y = mark.top; y <= mark.bottom; y++)
        for (int x = mark.left; x <= mark.right; x++)
            gold += getpixel(picture.get(), x, y) == makecol(255, 214, 64);
    EXPECT_GT(gold, 20) << "the mark's letters are gold";

    marks.setMark("REPLAY");
    EXPECT_FALSE(marks.changed());
    marks.setMark("");
    EXPECT_TRUE(marks.changed());
    clear_to_color(picture.get(), ground);
    marks.draw(picture.get(), font);
    EXPECT_TRUE(drawnBox(picture.get(), ground).empty());
}

}
