#include "Projectile.h"

#include "ImgLib.h"

#include <allegro.h>

namespace {

// A rocket falls faster by 1 pixel per tick each tick, up to this speed.
const int ROCKET_GRAVITY = 1;
const int ROCKET_MAX_FALL = 7;

// Raw 16.16 angles above this take the mirrored picture. The limit is in raw
// units, not angle units, on purpose: every angle above 0 (all downward
// flights and straight left) is drawn mirrored, 0 and every upward flight plain.
const fixed FLIP_ABOVE = 127;

// The same 16.16 value as the library's itofix. itofix shifts the int left,
// which C++ leaves undefined for the negative speeds of every leftward or
// upward flight; multiplying gives the same bits without that.
fixed speedToFixed(int speed)
{
    return speed * 65536;
}

}

Projectile::Projectile(ImgLib* lib, MISSILE_TYPE type, int x, int y, int speedX, int speedY)
    : imgLib(lib), type(type), x(x), y(y), speedX(speedX), speedY(speedY), origX(x), origY(y)
{}

Projectile::~Projectile() {}

void Projectile::animate()
{
    // The move uses the speed the tick began with.
    x += speedX;
    y += speedY;
    if (type == MISSILE_ROCKET) {
        speedY += ROCKET_GRAVITY;
        if (speedY > ROCKET_MAX_FALL)
            speedY = ROCKET_MAX_FALL;
    }
}

void Projectile::setSpeed(int sx, int sy)
{
    speedX = sx;
    speedY = sy;
}

void Projectile::draw(BITMAP* dest, int sx, int sy) const
{
    if (!imgLib)
        return;
    BITMAP* img = imgLib->getImg(type == MISSILE_HOOK ? IMG_HOOK : IMG_BULLET);
    // The picture points right; it is turned to point along the flight.
    fixed angle = fixatan2(speedToFixed(speedY), speedToFixed(speedX));
    if (!img)
        return;
    if (angle > FLIP_ABOVE)
        pivot_sprite_v_flip(dest, img, sx, sy, img->w / 2, img->h / 2, angle);
    else
        pivot_sprite(dest, img, sx, sy, img->w / 2, img->h / 2, angle);
}
