// Tiny telling pictures for the drawing tests: sprite sheets whose frames each
// have a colour of their own, a mark in the top-left corner and a hole in the
// mask colour, so that a wrong frame, a missing mirror or a drawn mask pixel
// shows in the pixels; and a check of a whole target bitmap against the
// picture it should show.
#ifndef POUNCE_TEST_PICTURES_H
#define POUNCE_TEST_PICTURES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

struct BITMAP;

// Colours of the test pictures (the library must be started first).
int maskColour();
int backgroundColour();
int markColour();
int stripColour();
int frameColour(int frame);

// A sheet of cols x rows frames of frameW x frameH pixels, with a strip of
// extraW columns at the right and extraH rows at the bottom that belongs to no
// frame. Frame f is painted in frameColour(f) with two mark pixels at its
// top-left, (0, 0) and (1, 0), and one mask-coloured pixel in its right column
// at a row that changes from frame to frame. Needs frameW >= 3, frameH >= 3.
BITMAP* makeSheet(int cols, int rows, int frameW, int frameH, int extraW = 0, int extraH = 0);

// A target of the given size filled with the background colour.
BITMAP* makeTarget(int w, int h);

// How a picture is expected to appear: mirrored left-right and/or top-bottom
// first, then turned clockwise by quarter turns (0 to 3) about its centre.
struct Placement
{
    bool mirrorX;
    bool mirrorY;
    int quarterTurns;
};

// Checks every pixel of target: inside the rectangle where the w x h picture
// at (srcX, srcY) of src lands with its unturned top-left corner at (x, y),
// placed as given, the picture's pixel, or the background where the picture
// has the mask colour; the background everywhere else. A quarter-turned
// picture lies h x w about the same centre (w - h must be even).
::testing::AssertionResult showsPicture(BITMAP* target, BITMAP* src, int srcX, int srcY, int w, int h, int x, int y,
                                        Placement placement = {false, false, 0});

// True when both bitmaps have the same size and pixels.
bool samePixels(BITMAP* a, BITMAP* b);

// FNV-1a over the pixels row by row (the padding a bitmap may have past its
// width is not part of the picture): equal pictures, equal hashes.
// pictureHashText writes it in 16 hex digits, the form of the frame hashes
// in tests/frames.
std::uint64_t pictureHash(BITMAP* picture);
std::string pictureHashText(BITMAP* picture);

#endif
