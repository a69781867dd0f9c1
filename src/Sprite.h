// A sprite sheet cut into a grid of equal frames; the current frame is kept in
// a frame buffer of its own and drawn plain or mirrored and turned. Owns the
// frame buffer; borrows the sheet from the image table.
#ifndef POUNCE_SPRITE_H
#define POUNCE_SPRITE_H

struct BITMAP;

class Sprite
{
public:
    Sprite(BITMAP* sheet, int width, int height);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getCurFrame() const { return curFrame; }
    int getTotalFrames() const { return totalFrames; }

    void goToFrame(int frame);
    void nextFrame();
    void Reset();

    void draw(BITMAP* target, int x, int y);
    // angle is a 16.16 fixed-point angle, 256 units to the full turn.
    void draw(BITMAP* target, int x, int y, bool hFlip, bool vFlip, int angle);

private:
    BITMAP* sheet;
    BITMAP* frameBuffer;
    int totalFrames;
    int curFrame;
    int width;
    int height;
    int rows;
    int cols;
};

#endif
