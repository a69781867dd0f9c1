#include "Viewport.h"

#include "Exception.h"
#include "Tileset.h"

#include <allegro.h>

Viewport::Viewport(Map* map)
    : map(nullptr), viewX(0), viewY(0), viewW(0), viewH(0), mapW(0), mapH(0), tileW(0), tileH(0), firstCol(0),
      firstRow(0), cellsAcross(0), cellsDown(0), offsetX(0), offsetY(0), cellsValid(false)
{
    if (!map)
        throw Exception("Viewport", "Map can't be NULL");
    this->map = map;
    // Maps never change size, so the pixel size is taken once.
    mapW = map->getMapW();
    mapH = map->getMapH();
    tileW = map->getTileset()->getTileW();
    tileH = map->getTileset()->getTileH();
    setViewSize(mapW, mapH);
    setViewXY(0, 0);
}

// The map belongs to the level.
Viewport::~Viewport() {}

// A view is never larger than its map; the position is not re-cut here, since
// every caller that changes the size sets the position afterwards.
void Viewport::setViewSize(unsigned w, unsigned h)
{
    viewW = static_cast<int>(w);
    viewH = static_cast<int>(h);
    if (viewW > mapW)
        viewW = mapW;
    if (viewH > mapH)
        viewH = mapH;
    cellsValid = false;
}

// The comparisons are unsigned on purpose: a negative position arrives as a
// very large number and lands on the far edge, never on 0. scroll_left and
// scroll_up stop at 0 themselves for that reason.
void Viewport::setViewXY(unsigned x, unsigned y)
{
    unsigned maxX = static_cast<unsigned>(mapW - viewW);
    unsigned maxY = static_cast<unsigned>(mapH - viewH);
    viewX = static_cast<int>(x <= maxX ? x : maxX);
    viewY = static_cast<int>(y <= maxY ? y : maxY);
    cellsValid = false;
}

void Viewport::setView(unsigned x, unsigned y, unsigned w, unsigned h)
{
    setViewSize(w, h);
    setViewXY(x, y);
}

int Viewport::ViewX_to_MapX(int x) const
{
    return x + viewX;
}

int Viewport::ViewY_to_MapY(int y) const
{
    return y + viewY;
}

int Viewport::MapX_to_ViewX(int x) const
{
    return x - viewX;
}

int Viewport::MapY_to_ViewY(int y) const
{
    return y - viewY;
}

void Viewport::scroll_right(unsigned d)
{
    setViewXY(viewX + d, viewY);
}

void Viewport::scroll_left(unsigned d)
{
    int n = static_cast<int>(viewX - d);
    if (n < 0)
        n = 0;
    setViewXY(n, viewY);
}

void Viewport::scroll_up(unsigned d)
{
    int n = static_cast<int>(viewY - d);
    if (n < 0)
        n = 0;
    setViewXY(viewX, n);
}

void Viewport::scroll_down(unsigned d)
{
    setViewXY(viewX, viewY + d);
}

// The block is as large wherever the view stands: one column more for the
// part of a cell left of the view and one for the part right of it. The map
// cuts it at its right and bottom edges, the clip rectangle at the view's.
void Viewport::compute_map_cells()
{
    offsetX = viewX % tileW;
    offsetY = viewY % tileH;
    firstCol = (viewX - offsetX) / tileW;
    firstRow = (viewY - offsetY) / tileH;
    cellsAcross = (tileW + viewW - viewW % tileW) / tileW + 1;
    cellsDown = (tileH + viewH - viewH % tileH) / tileH + 1;
    cellsValid = true;
}

void Viewport::render_view_layer(GRAPHIC_LAYER layer, BITMAP* target, int x, int y)
{
    // The three layers of a frame share one computation.
    if (!cellsValid)
        compute_map_cells();

    int clipLeft, clipTop, clipRight, clipBottom;
    get_clip_rect(target, &clipLeft, &clipTop, &clipRight, &clipBottom);
    set_clip_rect(target, x, y, x + viewW - 1, y + viewH - 1);

    // The first column and row start left of and above the view's corner by
    // the offsets; the clip rectangle cuts them.
    map->render_layer(layer, firstCol, firstRow, cellsAcross, cellsDown, target, x - offsetX, y - offsetY);

    set_clip_rect(target, clipLeft, clipTop, clipRight, clipBottom);
}

// The left and top tests are not strict: a rectangle whose right edge just
// meets the view's left edge still counts as visible.
bool Viewport::isInsideView(int x, int y, int w, int h) const
{
    if (x + w < viewX || y + h < viewY)
        return false;
    if (x >= viewX + viewW || y >= viewY + viewH)
        return false;
    return true;
}

bool Viewport::isInsideView(int x, int y) const
{
    return x >= viewX && x < viewX + viewW && y >= viewY && y < viewY + viewH;
}
