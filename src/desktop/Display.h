// The window and how the game's picture fills it: the picture stretched by
// a whole factor (nearest neighbour, crisp pixels) into a window of that
// size, or centred on black in fullscreen at the largest factor that fits.
// Owns the graphics mode; borrows the picture it shows.
#ifndef POUNCE_DISPLAY_H
#define POUNCE_DISPLAY_H

#include <string>
#include <vector>

struct BITMAP;

class Display
{
public:
    Display(int pictureW, int pictureH);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The largest whole factor whose picture fits an area of areaW x areaH;
    // at least 1.
    static int largestScale(int pictureW, int pictureH, int areaW, int areaH);
    // Draws picture scale times its size into target with its top-left
    // corner at (x, y), every pixel a scale x scale square: the pixels the
    // library's stretch_blit gives, written by a whole-factor copy of our own
    // where picture and target share a depth, and sent to the X window in one
    // request.
    static void stretch(BITMAP* picture, BITMAP* target, int scale, int x, int y);

    // Opens the first window: fullscreen when asked and possible, else a
    // window at scale, bounded by the desktop. False when no window at all
    // could be opened (allegro_error says why).
    bool open(int scale, bool fullscreen);
    // Draws scale times over, as stretch does, the band of picture's rows
    // that differ from kept, and makes kept a copy of picture's rows; every
    // row when whole or when kept holds no picture of this size. The target
    // then shows what a whole stretch would show, provided that it showed
    // kept before.
    static void stretchChanged(BITMAP* picture, BITMAP* target, int scale, int x, int y,
                               std::vector<unsigned char>& kept, bool whole);

    // One step of the window's factor up or down, bounded by the desktop;
    // windowed only. False when the window stays as it was.
    bool stepScale(int step);
    // Fullscreen on or off. Where the display gives no fullscreen the game
    // stays windowed and shows a note for a few seconds. False only when no
    // window could be opened again.
    bool setFullscreen(bool on);

    int getScale() const { return scale; }
    bool isFullscreen() const { return fullscreen; }
    // The largest factor a window may have on this desktop.
    int getMaxScale() const;

    // One game tick has passed: a note counts down, and now and then the
    // window is looked for (a screen that draws nothing new would not
    // notice that it was destroyed from outside).
    void tick();
    // Whether the screen needs the picture again although the picture is
    // unchanged: a new mode, or a note that came or went.
    bool needsPicture() const { return stale; }
    // Puts the picture on screen: one stretch, centred, and the note.
    void present(BITMAP* picture);
    const std::string& getNote() const { return note; }
    // The point of the picture under a point of the window; false when the
    // window's point lies outside the picture (fullscreen's black border).
    bool pictureAt(int windowX, int windowY, int& x, int& y) const;

private:
    bool setMode(bool full, int factor);
    void showNote(const std::string& text);

    int pictureW;
    int pictureH;
    int scale;
    bool fullscreen;
    int fullscreenScale;
    bool stale;
    std::string note;
    int noteTicks;
    // The rows of the last picture shown scaled; empty at 1x.
    std::vector<unsigned char> lastShown;
    int ticksSinceLook = 0;
};

#endif
