/*
 * Shows a fixed-size picture in a window or on the full screen, enlarged by a whole factor and
 * centred. open, stepScale and setFullscreen all change modes through setMode, which updates the
 * fullscreen state only after the library has accepted the mode. The window's scale is kept apart
 * from fullscreenScale, so leaving fullscreen brings back the former window size. A mode change or
 * a change of note sets stale, and present clears it.
 */
#include "Display.h"

#include "DesktopEvents.h"

#include <allegro.h>

namespace {

// A note stays this many ticks (3 s).
const int NOTE_TICKS = 60;
const int NOTE_MARGIN = 4;
const char* const NO_FULLSCREEN_NOTE = "Fullscreen is not available here";

const char* const WINDOW_TITLE = "Pounce";
// The window's class, so that a task bar matches it to the menu entry.
const char* const WINDOW_INSTANCE = "pounce";
const char* const WINDOW_CLASS = "Pounce";

bool desktopSize(int& w, int& h)
{
    return get_desktop_resolution(&w, &h) == 0 && w > 0 && h > 0;
}

}

Display::Display(int pictureW, int pictureH)
    : pictureW(pictureW), pictureH(pictureH), scale(1), fullscreen(false), fullscreenScale(1),
      stale(true), note(), noteTicks(0)
{
}

// Each axis rounds down and the smaller one wins: a 320x240 picture in a 1920x1080 area fits 6
// times across and 4 times down, giving 4. An area smaller than the picture still gives 1.
int Display::largestScale(int pictureW, int pictureH, int areaW, int areaH)
{
    const int across = areaW / pictureW;
    const int down = areaH / pictureH;
    const int fits = across < down ? across : down;
    return fits > 1 ? fits : 1;
}

void Display::stretch(BITMAP* picture, BITMAP* target, int scale, int x, int y)
{
    if (scale == 1)
        blit(picture, target, 0, 0, x, y, picture->w, picture->h);
    else
        stretch_blit(picture, target, 0, 0, picture->w, picture->h, x, y, picture->w * scale,
                     picture->h * scale);
}

int Display::getMaxScale() const
{
    int w = 0, h = 0;
    if (!desktopSize(w, h))
        return 1;
    return largestScale(pictureW, pictureH, w, h);
}

bool Display::open(int wantedScale, bool full)
{
    const int max = getMaxScale();
    // Must be set before fullscreen is tried, since setFullscreen falls back to a window of this
    // scale.
    scale = wantedScale < 1 ? 1 : (wantedScale > max ? max : wantedScale);
    if (full && setFullscreen(true))
        return true;
    return setMode(false, scale);
}

bool Display::stepScale(int step)
{
    if (fullscreen)
        return false;
    const int next = scale + step;
    if (next < 1 || next > getMaxScale())
        return false;
    if (setMode(false, next)) {
        scale = next;
        return true;
    }
    // The new size was refused: back to the one that worked.
    setMode(false, scale);
    return false;
}

bool Display::setFullscreen(bool on)
{
    // Until a first mode is set screen is null, so asking for a window then still opens one.
    if (on == fullscreen && screen)
        return true;
    if (!on)
        return setMode(false, scale);

    int w = 0, h = 0;
    if (desktopSize(w, h) && setMode(true, largestScale(pictureW, pictureH, w, h)))
        return true;
    showNote(NO_FULLSCREEN_NOTE);
    return setMode(false, scale);
}

// A new graphics mode destroys the screen only: memory bitmaps, the
// keyboard and the timer stay. The window's name, class and handlers are set
// again on the new window.
bool Display::setMode(bool full, int factor)
{
    int w = pictureW * factor;
    int h = pictureH * factor;
    // For fullscreen, desktopSize overwrites w and h, so factor only sizes windows.
    if (full && !desktopSize(w, h))
        return false;
    if (set_gfx_mode(full ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0)
        return false;
    fullscreen = full;
    if (full)
        fullscreenScale = largestScale(pictureW, pictureH, SCREEN_W, SCREEN_H);
    DesktopEvents::installWindowHandlers();
    DesktopEvents::nameWindow(WINDOW_TITLE, WINDOW_INSTANCE, WINDOW_CLASS);
    clear_to_color(screen, makecol(0, 0, 0));
    stale = true;
    return true;
}

void Display::showNote(const std::string& text)
{
    note = text;
    noteTicks = NOTE_TICKS;
    stale = true;
}

void Display::tick()
{
    // The first test keeps the counter from going below 0, so the note is cleared once, on the
    // step from 1 to 0.
    if (noteTicks > 0 && --noteTicks == 0) {
        note.clear();
        stale = true;
    }
}

void Display::present(BITMAP* picture)
{
    const int factor = fullscreen ? fullscreenScale : scale;
    // A 320x240 picture at factor 4 on 1920x1080 starts at x 320 and y 60; the border keeps the
    // black from setMode.
    const int x = (SCREEN_W - pictureW * factor) / 2;
    const int y = (SCREEN_H - pictureH * factor) / 2;
    acquire_screen();
    stretch(picture, screen, factor, x, y);
    if (!note.empty())
        textout_ex(screen, font, note.c_str(), x + NOTE_MARGIN, y + NOTE_MARGIN, makecol(255, 255, 255),
                   makecol(0, 0, 0));
    release_screen();
    stale = false;
}
