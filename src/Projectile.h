// The cat's hook or rocket in flight: position, speed and launch point, moved
// once per tick and drawn turned along its flight. Owns nothing; borrows the
// image table.
#ifndef POUNCE_PROJECTILE_H
#define POUNCE_PROJECTILE_H

struct BITMAP;
class ImgLib;

enum MISSILE_TYPE
{
    MISSILE_HOOK = 0,
    MISSILE_ROCKET = 1
};

class Projectile
{
public:
    Projectile(ImgLib* lib, MISSILE_TYPE type, int x, int y, int speedX, int speedY);
    ~Projectile();
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    void animate();

    int getX() const { return x; }
    int getY() const { return y; }
    int getSpeedX() const { return speedX; }
    int getSpeedY() const { return speedY; }
    int getOrigX() const { return origX; }
    int getOrigY() const { return origY; }
    MISSILE_TYPE getType() const { return type; }
    void setSpeed(int sx, int sy);

    // Draws the picture centred on the screen point (sx, sy).
    void draw(BITMAP* dest, int sx, int sy) const;

private:
    ImgLib* imgLib;
    MISSILE_TYPE type;
    int x;
    int y;
    int speedX;
    int speedY;
    int origX;
    int origY;
};

#endif
