#include "Sprite.h"

#include "Exception.h"

#include <allegro.h>

namespace {

// A mirror left-right is drawn as a mirror top-bottom turned by half a turn.
const fixed HALF_TURN = itofix(128);
// 1.0 in the library's 16.16 fixed point.
const fixed FIXED_ONE = 0x10000;

}

Sprite::Sprite(BITMAP* sheet, int width, int height)
    : sheet(sheet), frameBuffer(nullptr), totalFrames(0), curFrame(0), width(width), height(height), rows(0), cols(0)
{
    if (!sheet)
        throw Exception("Sprite", "Bitmap can't be NULL");
    if (width <= 0 || height <= 0)
        throw Exception("Sprite", "Invalid Sprite Dimensions!");

    // A strip at the right or bottom too small for a whole frame belongs to no frame.
    cols = sheet->w / width;
    rows = sheet->h / height;
    totalFrames = rows * cols;

    frameBuffer = create_bitmap(width, height);
    if (!frameBuffer)
        throw Exception("Sprite", "Couldn't create frame buffer");
    Reset();
}

Sprite::~Sprite()
{
    if (frameBuffer)
        destroy_bitmap(frameBuffer);
}

void Sprite::goToFrame(int frame)
{
    if (frame < 0 || frame >= totalFrames)
        return;
    curFrame = frame;
    // A plain blit copies the mask-coloured pixels too, so nothing of the
    // previous frame shows through.
    blit(sheet, frameBuffer, (frame % cols) * width, (frame / cols) * height, 0, 0, width, height);
}

void Sprite::nextFrame()
{
    if (curFrame < totalFrames - 1)
        goToFrame(curFrame + 1);
    else
        goToFrame(0);
}

void Sprite::Reset()
{
    goToFrame(0);
}

void Sprite::draw(BITMAP* target, int x, int y)
{
    draw_sprite(target, frameBuffer, x, y);
}

// What the library's rotate_sprite and rotate_sprite_v_flip do: the picture
// with its top-left corner at (x, y), turned about its centre. Their inline
// versions form the 16.16 position by shifting the int left, which is
// undefined for a negative position, and a cat partly left of or above the
// view has one; here the same values are formed by multiplication.
static void rotateFrame(BITMAP* target, BITMAP* frame, int x, int y, fixed angle, bool vFlip)
{
    const fixed halfW = frame->w * (FIXED_ONE / 2);
    const fixed halfH = frame->h * (FIXED_ONE / 2);
    target->vtable->pivot_scaled_sprite_flip(target, frame, x * FIXED_ONE + halfW, y * FIXED_ONE + halfH, halfW, halfH,
                                             angle, FIXED_ONE, vFlip ? TRUE : FALSE);
}

void Sprite::draw(BITMAP* target, int x, int y, bool hFlip, bool vFlip, int angle)
{
    // fixadd saturates instead of wrapping round on an extreme angle.
    fixed halfTurned = fixadd(angle, HALF_TURN);
    if (!hFlip && !vFlip)
        rotateFrame(target, frameBuffer, x, y, angle, false);
    else if (!hFlip && vFlip)
        rotateFrame(target, frameBuffer, x, y, angle, true);
    else if (hFlip && !vFlip)
        rotateFrame(target, frameBuffer, x, y, halfTurned, true);
    else
        rotateFrame(target, frameBuffer, x, y, halfTurned, false);   // both mirrors together are a half turn
}
