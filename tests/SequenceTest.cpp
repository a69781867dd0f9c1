/*
 * Checks how the cat's animation sequences turn a step number into a sheet frame and draw it
 * facing either way. A shared fixture makes a small sheet and a target bitmap for each test, and a
 * templated check runs every sequence class through its expected step table, comparing state and
 * drawn pixels. The remaining tests cover looping, reset, steps outside the table, sheets with too
 * few frames and failing construction. Step and frame are checked apart, because several steps may
 * show one frame and a step can advance while its frame is missing.
 */
#include "DeathSequence.h"
#include "Exception.h"
#include "IDLESequence.h"
#include "JumpSequence.h"
#include "RocketSequence.h"
#include "RopeSequence.h"
#include "RopeUpSequence.h"
#include "ShovelSequence.h"
#include "WalkSequence.h"

#include "TestAllegro.h"
#include "TestPictures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A cat sheet in small: 18 frames of 8 x 6 in 3 columns, each frame its own colour.
const int FW = 8;
const int FH = 6;
// With the 6 rows asked for in SetUp this gives frames 0 to 17, enough for the highest frame in
// the step tables, 16.
const int COLS = 3;

class SequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Allegro must be running before any bitmap is made.
        startAllegro();
        sheet = makeSheet(COLS, 6, FW, FH);
        // A frame drawn at (4, 5) covers x 4 to 11 and y 5 to 10, which leaves background on all
        // four sides.
        target = makeTarget(20, 16);
    }
    void TearDown() override
    {
        // The sequences are locals of the test bodies, so they are gone before the sheet they were
        // made from is freed.
        destroy_bitmap(target);
        destroy_bitmap(sheet);
    }

    // What render drew at (4, 5) is `frame` of the sheet, mirrored or not.
    template <class Seq>::testing::AssertionResult rendersFrame(Seq& seq, int frame, bool mirrored)
    {
        // Without the clearing, a picture left by an earlier call could pass for this one.
        clear_to_color(target, backgroundColour());
        seq.render(target, 4, 5);
        // Frames are numbered row by row: frame 16 is column 1 of row 5, so its corner on the
        // sheet is (8, 30).
        return showsPicture(target, sheet, (frame % COLS) * FW, (frame / COLS) * FH, FW, FH, 4, 5,
                            {mirrored, false, 0});
    }

    // The whole life of one sequence class against its step table: it starts at
    // step 0 facing the way it was made, shows each step's frame, and draws
    // mirrored left-right once it faces left, without changing step or frame.
    template <class Seq> void checkSteps(const char* name, const std::vector<int>& frames)
    {
        SCOPED_TRACE(name);
        // The table must not be empty, since frames[0] is read below.
        const int last = static_cast<int>(frames.size()) - 1;
        Seq seq(sheet, FW, FH, DIR_RIGHT);
        EXPECT_EQ(DIR_RIGHT, seq.getDir());
        EXPECT_EQ(last + 1, seq.getTotalSteps());
        EXPECT_EQ(0, seq.getCurStep());
        EXPECT_EQ(frames[0], seq.getSprite()->getCurFrame());
        EXPECT_TRUE(rendersFrame(seq, frames[0], false));

        // Going down from the last step makes the first jump a real move in tables longer than one
        // step, as the sequence starts at step 0.
        for (int step = last; step >= 0; step--) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Asked before the jump, so in longer tables the lookup is for a step that is not the
            // current one.
            EXPECT_EQ(frames[step], seq.getSequenceFrame(step));
            seq.jumpToStep(step);
            EXPECT_EQ(step, seq.getCurStep());
            EXPECT_EQ(frames[step], seq.getSprite()->getCurFrame());
        }

        // The loop ended on step 0. Turning on the last step instead shows that setDir does not
        // send the sequence back to the start.
        seq.jumpToStep(last);
        seq.setDir(DIR_LEFT);
        EXPECT_EQ(DIR_LEFT, seq.getDir());
        EXPECT_EQ(last, seq.getCurStep());
        EXPECT_EQ(frames[last], seq.getSprite()->getCurFrame());
        EXPECT_TRUE(rendersFrame(seq, frames[last], true));
        seq.setDir(DIR_RIGHT);
        EXPECT_TRUE(rendersFrame(seq, frames[last], false));

        // The direction given at construction must reach the very first drawing, with no call to
        // setDir.
        Seq facingLeft(sheet, FW, FH, DIR_LEFT);
        EXPECT_EQ(DIR_LEFT, facingLeft.getDir());
        EXPECT_TRUE(rendersFrame(facingLeft, frames[0], true));
    }

    BITMAP* sheet = nullptr;
    BITMAP* target = nullptr;
};

TEST_F(SequenceTest, EachSequenceShowsItsStepTableAndFacing)
{
    checkSteps<IDLESequence>("IDLESequence", {0});
    checkSteps<WalkSequence>("WalkSequence", {0, 3, 0, 4});
    checkSteps<JumpSequence>("JumpSequence", {6, 7});
    checkSteps<ShovelSequence>("ShovelSequence", {15, 16});
    // Three steps share frame 12, so the frame alone does not tell which step is current.
    checkSteps<RocketSequence>("RocketSequence", {12, 12, 12, 13});
    checkSteps<RopeSequence>("RopeSequence", {0, 9});
    checkSteps<RopeUpSequence>("RopeUpSequence", {0, 10});
    checkSteps<DeathSequence>("DeathSequence", {1, 2});
}

TEST_F(SequenceTest, WalkCycleLoopsThroughItsStridesAndShowsEachFrame)
{
    WalkSequence walk(sheet, FW, FH, DIR_RIGHT);
    EXPECT_TRUE(rendersFrame(walk, 0, false));
    // Four calls run through steps 1, 2, 3 and back to 0; the fifth shows that the cycle goes on
    // after the wrap.
    const std::vector<int> steps = {1, 2, 3, 0, 1};
    const std::vector<int> frames = {3, 0, 4, 0, 3};
    for (size_t i = 0; i < steps.size(); i++) {
        SCOPED_TRACE("next #" + std::to_string(i + 1));
        walk.next();
        EXPECT_EQ(steps[i], walk.getCurStep());
        EXPECT_TRUE(rendersFrame(walk, frames[i], false));
    }
}

TEST_F(SequenceTest, ResetGoesBackToTheFirstStep)
{
    RocketSequence rocket(sheet, FW, FH, DIR_RIGHT);
    rocket.jumpToStep(3);
    rocket.resetSequence();
    // Steps 0 to 2 all show frame 12, so the drawing below could not prove the reset without this
    // check.
    EXPECT_EQ(0, rocket.getCurStep());
    EXPECT_TRUE(rendersFrame(rocket, 12, false));
}

TEST_F(SequenceTest, OneStepSequenceStaysOnItsStep)
{
    IDLESequence idle(sheet, FW, FH, DIR_RIGHT);
    idle.next();
    idle.next();
    EXPECT_EQ(0, idle.getCurStep());
    EXPECT_TRUE(rendersFrame(idle, 0, false));
    // A lookup past the table answers frame 0.
    EXPECT_EQ(0, idle.getSequenceFrame(5));
}

TEST_F(SequenceTest, StepsOutsideTheTableAreRefused)
{
    JumpSequence jump(sheet, FW, FH, DIR_RIGHT);
    // Starting from step 1, a refused jump that fell back to step 0 would show as frame 6 instead
    // of 7.
    jump.jumpToStep(1);
    // The table has steps 0 and 1, so 2 is the first step too many and -1 the first below.
    for (int refused : {2, -1, 100}) {
        SCOPED_TRACE("step " + std::to_string(refused));
        jump.jumpToStep(refused);
        EXPECT_EQ(1, jump.getCurStep());
        EXPECT_EQ(7, jump.getSprite()->getCurFrame());
        EXPECT_TRUE(rendersFrame(jump, 7, false));
    }
    jump.jumpToStep(0);
    EXPECT_TRUE(rendersFrame(jump, 6, false));

    WalkSequence walk(sheet, FW, FH, DIR_RIGHT);
    EXPECT_EQ(0, walk.getSequenceFrame(4));
    EXPECT_EQ(0, walk.getSequenceFrame(-1));
}

TEST_F(SequenceTest, FramesMissingFromASmallSheetLeaveTheLastFrameShown)
{
    // 12 frames: the shovel's 15 and 16 are not there.
    BITMAP* twelve = makeSheet(3, 4, FW, FH);
    {
        // The inner block ends the sequence's life before its sheet is destroyed.
        ShovelSequence shovel(twelve, FW, FH, DIR_RIGHT);
        for (int step : {1, 0, 1}) {
            shovel.jumpToStep(step);
            EXPECT_EQ(step, shovel.getCurStep());
            // The sprite keeps the frame 0 it began with, while the step still moves.
            EXPECT_EQ(0, shovel.getSprite()->getCurFrame());
        }
        shovel.next();
        EXPECT_EQ(0, shovel.getCurStep());
    }
    destroy_bitmap(twelve);

    // 4 frames in a row: the walk's frame 4 is missing, so its last step keeps
    // the standing frame of the step before.
    BITMAP* four = makeSheet(4, 1, FW, FH);
    {
        WalkSequence walk(four, FW, FH, DIR_RIGHT);
        // The calls reach steps 1, 2, 3, 0 and 1. Step 3 keeps the 0 of step 2, and step 0 then
        // sets 0 itself.
        const std::vector<int> frames = {3, 0, 0, 0, 3};
        for (int expected : frames) {
            walk.next();
            EXPECT_EQ(expected, walk.getSprite()->getCurFrame());
        }
        EXPECT_EQ(1, walk.getCurStep());
    }
    destroy_bitmap(four);

    // A sheet without a whole frame still makes a sequence that steps as usual.
    BITMAP* tiny = create_bitmap(20, 20);
    {
        // No 32 x 32 frame fits in a 20 x 20 bitmap, so the sprite has zero frames, yet
        // construction must not throw.
        DeathSequence death(tiny, 32, 32, DIR_RIGHT);
        EXPECT_EQ(0, death.getSprite()->getTotalFrames());
        death.next();
        EXPECT_EQ(1, death.getCurStep());
        EXPECT_EQ(0, death.getSprite()->getCurFrame());
    }
    destroy_bitmap(tiny);
}

TEST_F(SequenceTest, ConstructionErrorsNameTheSequence)
{
    struct Case
    {
        bool withSheet;
        int w, h;
        std::string desc;
    };
    // The second row is wrong in both ways and expects the bitmap message, so the bitmap is
    // checked before the dimensions.
    const std::vector<Case> cases = {
        {false, 32, 32, "Bitmap can't be NULL"},
        {false, 0, 0, "Bitmap can't be NULL"},
        {true, 0, 32, "Invalid Sprite Dimensions!"},
        {true, 32, -1, "Invalid Sprite Dimensions!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.withSheet) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        BITMAP* bmp = c.withSheet ? sheet : nullptr;
        try {
            WalkSequence walk(bmp, c.w, c.h, DIR_RIGHT);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // Both sequence classes report this same name, whichever of them was being made.
            EXPECT_STREQ("SequencedSprite", e.getName());
            EXPECT_EQ(c.desc, e.getDesc());
        }
        try {
            RopeUpSequence rope(bmp, c.w, c.h, DIR_LEFT);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ("SequencedSprite", e.getName());
            EXPECT_EQ(c.desc, e.getDesc());
        }
    }
}

}
