#include "desktop/Display.h"

#include "desktop/DesktopEvents.h"

#include <allegro.h>

#include <cstdint>
#include <cstring>

// The library's X drivers keep the window's picture in plain memory rows and
// send a rectangle of them to the server with this routine, which takes the
// X lock itself. Exported by the library, though not in its headers.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);

namespace {

// A note stays this many ticks (3 s).
const int NOTE_TICKS = 60;
const int NOTE_MARGIN = 4;
// The window is looked for once a second: a round trip to the server.
const int LOOK_FOR_WINDOW_TICKS = 20;
const char* const NO_FULLSCREEN_NOTE = "Fullscreen is not available here";

const char* const WINDOW_TITLE = "Pounce";
// The window's class, so that a task bar matches it to the menu entry.
const char* const WINDOW_INSTANCE = "pounce";
const char* const WINDOW_CLASS = "Pounce";

// A pixel of a 24-bit bitmap: three bytes, copied whole.
struct Bytes3
{
    unsigned char bytes[3];
};

// One row of the picture into the first row of its squares, each pixel
// written factor times over: a fixed factor lets the compiler unroll the
// copies.
template <typename Pixel, int Factor> void widenBy(const unsigned char* from, unsigned char* to, int w, int)
{
    const Pixel* in = reinterpret_cast<const Pixel*>(from);
    Pixel* out = reinterpret_cast<Pixel*>(to);
    for (int x = 0; x < w; x++, out += Factor)
        for (int k = 0; k < Factor; k++)
            out[k] = in[x];
}

template <typename Pixel> void widenByAny(const unsigned char* from, unsigned char* to, int w, int factor)
{
    const Pixel* in = reinterpret_cast<const Pixel*>(from);
    Pixel* out = reinterpret_cast<Pixel*>(to);
    for (int x = 0; x < w; x++, out += factor)
        for (int k = 0; k < factor; k++)
            out[k] = in[x];
}

// 15 bits take two bytes.
int bytesPerPixel(int depth)
{
    return (depth + 7) / 8;
}

typedef void (*Widen)(const unsigned char* from, unsigned char* to, int w, int factor);

template <typename Pixel> Widen widenFor(int factor)
{
    switch (factor) {
    case 2: return widenBy<Pixel, 2>;
    case 3: return widenBy<Pixel, 3>;
    case 4: return widenBy<Pixel, 4>;
    default: return widenByAny<Pixel>;
    }
}

Widen widenFor(int depth, int factor)
{
    switch (bytesPerPixel(depth)) {
    case 1: return widenFor<uint8_t>(factor);
    case 2: return widenFor<uint16_t>(factor);
    case 3: return widenFor<Bytes3>(factor);
    case 4: return widenFor<uint32_t>(factor);
    default: return nullptr;
    }
}

// The library's X window: rows of plain memory that reach the window only
// when the library sends them. Its own line selection sends each row the
// moment the next is selected, one request per row.
bool isXWindow(BITMAP* target)
{
    return target == screen && gfx_driver &&
           (gfx_driver->id == GFX_XWINDOWS || gfx_driver->id == GFX_XWINDOWS_FULLSCREEN);
}

// Every pixel k x k, written straight into the target's rows: each picture
// row widened once into the first row of its squares, which is then copied
// whole k - 1 times. Only for a target of the picture's depth whose rows are
// plain memory and that holds the whole stretched picture inside its clip;
// false for anything else, which the library's stretch then draws (it clips
// and converts). Draws the picture's rows top to end - 1 only.
bool stretchRows(BITMAP* picture, BITMAP* target, int factor, int x, int y, int top, int end)
{
    const int w = picture->w * factor;
    const int h = picture->h * factor;
    const int depth = bitmap_color_depth(picture);
    if (depth != bitmap_color_depth(target) || !is_memory_bitmap(picture) || !is_linear_bitmap(target) ||
        x < target->cl || y < target->ct || x + w > target->cr || y + h > target->cb)
        return false;
    const Widen widen = widenFor(depth, factor);
    if (!widen)
        return false;
    const size_t rowBytes = static_cast<size_t>(w) * bytesPerPixel(depth);
    const size_t left = static_cast<size_t>(x) * bytesPerPixel(depth);

    // The window's rows are written as memory and sent in one request.
    if (isXWindow(target)) {
        for (int row = top; row < end; row++) {
            unsigned char* first = target->line[y + row * factor] + left;
            widen(picture->line[row], first, picture->w, factor);
            for (int k = 1; k < factor; k++)
                std::memcpy(target->line[y + row * factor + k] + left, first, rowBytes);
        }
        _xwin_update_screen(x + target->x_ofs, y + top * factor + target->y_ofs, w, (end - top) * factor);
        return true;
    }

    bmp_select(target);
    for (int row = top; row < end; row++) {
        unsigned char* first = reinterpret_cast<unsigned char*>(bmp_write_line(target, y + row * factor)) + left;
        widen(picture->line[row], first, picture->w, factor);
        for (int k = 1; k < factor; k++)
            std::memcpy(reinterpret_cast<unsigned char*>(bmp_write_line(target, y + row * factor + k)) + left, first,
                        rowBytes);
    }
    bmp_unwrite_line(target);
    return true;
}

bool desktopSize(int& w, int& h)
{
    return get_desktop_resolution(&w, &h) == 0 && w > 0 && h > 0;
}

}

Display::Display(int pictureW, int pictureH)
    : pictureW(pictureW), pictureH(pictureH), scale(1), fullscreen(false), fullscreenScale(1), stale(true), note(),
      noteTicks(0), lastShown()
{}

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
    else if (!stretchRows(picture, target, scale, x, y, 0, picture->h))
        stretch_blit(picture, target, 0, 0, picture->w, picture->h, x, y, picture->w * scale, picture->h * scale);
}

void Display::stretchChanged(BITMAP* picture, BITMAP* target, int scale, int x, int y, std::vector<unsigned char>& kept,
                             bool whole)
{
    const size_t rowBytes = static_cast<size_t>(picture->w) * bytesPerPixel(bitmap_color_depth(picture));
    if (kept.size() != rowBytes * picture->h) {
        kept.assign(rowBytes * picture->h, 0);
        whole = true;
    }
    int top = picture->h;
    int end = 0;
    for (int row = 0; row < picture->h; row++) {
        unsigned char* keptRow = &kept[rowBytes * row];
        if (!whole && std::memcmp(keptRow, picture->line[row], rowBytes) == 0)
            continue;
        std::memcpy(keptRow, picture->line[row], rowBytes);
        if (top > row)
            top = row;
        end = row + 1;
    }
    if (top >= end)
        return;
    if (scale == 1 || !stretchRows(picture, target, scale, x, y, top, end))
        stretch_blit(picture, target, 0, top, picture->w, end - top, x, y + top * scale, picture->w * scale,
                     (end - top) * scale);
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
    if (full && !desktopSize(w, h))
        return false;
    DesktopEvents::DisplayCall call;
    if (set_gfx_mode(full ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0)
        return false;
    fullscreen = full;
    if (full)
        fullscreenScale = largestScale(pictureW, pictureH, SCREEN_W, SCREEN_H);
    DesktopEvents::installWindowHandlers();
    DesktopEvents::nameWindow(WINDOW_TITLE, WINDOW_INSTANCE, WINDOW_CLASS);
    // The menus take the mouse: the desktop's own pointer over every window,
    // never one drawn into the picture.
    if (mouse_driver)
        show_os_cursor(MOUSE_CURSOR_ARROW);
    clear_to_color(screen, makecol(0, 0, 0));
    stale = true;
    std::vector<unsigned char>().swap(lastShown);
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
    if (++ticksSinceLook >= LOOK_FOR_WINDOW_TICKS) {
        ticksSinceLook = 0;
        DesktopEvents::lookForWindow();
    }
    if (noteTicks > 0 && --noteTicks == 0) {
        note.clear();
        stale = true;
    }
}

bool Display::pictureAt(int windowX, int windowY, int& x, int& y) const
{
    if (!screen)
        return false;
    const int factor = fullscreen ? fullscreenScale : scale;
    x = (windowX - (SCREEN_W - pictureW * factor) / 2) / factor;
    y = (windowY - (SCREEN_H - pictureH * factor) / 2) / factor;
    return windowX >= 0 && windowY >= 0 && x >= 0 && y >= 0 && x < pictureW && y < pictureH;
}

void Display::present(BITMAP* picture)
{
    const int factor = fullscreen ? fullscreenScale : scale;
    const int x = (SCREEN_W - pictureW * factor) / 2;
    const int y = (SCREEN_H - pictureH * factor) / 2;
    DesktopEvents::DisplayCall call;
    acquire_screen();
    if (factor == 1) {
        stretch(picture, screen, factor, x, y);
    } else {
        // Scaled, the window's image is large enough that writing it is most
        // of a frame's cost: only the band of rows that changed since the
        // last picture is drawn and sent.
        stretchChanged(picture, screen, factor, x, y, lastShown, stale);
    }
    if (!note.empty())
        textout_ex(screen, font, note.c_str(), x + NOTE_MARGIN, y + NOTE_MARGIN, makecol(255, 255, 255),
                   makecol(0, 0, 0));
    release_screen();
    stale = false;
}
