// The camera of a level: a rectangle of the map, in map pixels, that is drawn
// into a bitmap one layer at a time. Borrows the Map.
#ifndef POUNCE_VIEWPORT_H
#define POUNCE_VIEWPORT_H

#include "Map.h"

struct BITMAP;

class Viewport
{
public:
    explicit Viewport(Map* map);
    ~Viewport();
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

    Map* getMap() const { return map; }

    void setViewSize(unsigned w, unsigned h);
    void setViewXY(unsigned x, unsigned y);
    void setView(unsigned x, unsigned y, unsigned w, unsigned h);

    int getViewX() const { return viewX; }
    int getViewY() const { return viewY; }
    int getViewW() const { return viewW; }
    int getViewH() const { return viewH; }

    int ViewX_to_MapX(int x) const;
    int ViewY_to_MapY(int y) const;
    int MapX_to_ViewX(int x) const;
    int MapY_to_ViewY(int y) const;

    void scroll_right(unsigned d);
    void scroll_left(unsigned d);
    void scroll_up(unsigned d);
    void scroll_down(unsigned d);

    void compute_map_cells();
    void render_view_layer(GRAPHIC_LAYER layer, BITMAP* target, int x, int y);

    bool isInsideView(int x, int y, int w, int h) const;
    bool isInsideView(int x, int y) const;

private:
    Map* map;
    int viewX;
    int viewY;
    int viewW;
    int viewH;
    int mapW;
    int mapH;
    int tileW;
    int tileH;
    int firstCol;
    int firstRow;
    int cellsAcross;
    int cellsDown;
    int offsetX;
    int offsetY;
    bool cellsValid;
};

#endif
