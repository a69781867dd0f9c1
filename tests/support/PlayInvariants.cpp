#include "PlayInvariants.h"

#include "Cat.h"
#include "Level.h"
#include "Map.h"
#include "Viewport.h"
#include "World.h"

#include <sstream>

namespace {

// The states the World may hold between two calls; WS_NEXT_LEVEL is only a
// request and WS_SWITCHING only lasts while a switch runs.
bool isStoredState(WORLD_STATE state)
{
    switch (state) {
    case WS_START:
    case WS_PRELEVEL:
    case WS_PLAYING:
    case WS_GAME_OVER:
    case WS_YOU_WIN:
    case WS_QUIT: return true;
    default: return false;
    }
}

}

std::string playInvariantViolation(const World& world, bool boxInsideMap)
{
    std::ostringstream why;
    const WORLD_STATE state = world.getGameState();
    if (!isStoredState(state)) {
        why << "state " << state << " is not a stored state";
        return why.str();
    }

    const Cat* cat = world.getCat();
    const int sx = cat->getSpeedX();
    const int sy = cat->getSpeedY();
    if (sx < -INVARIANT_MAX_SPEED_X || sx > INVARIANT_MAX_SPEED_X || sy < -INVARIANT_MAX_SPEED_Y ||
        sy > INVARIANT_MAX_SPEED_Y) {
        why << "speed " << sx << "," << sy << " beyond the limits";
        return why.str();
    }

    const Level* level = world.getLevel();
    if (state != WS_PLAYING || !level)
        return "";

    const Map* map = level->getMap();
    const Viewport* view = level->getViewport();
    const int mapW = map->getMapW();
    const int mapH = map->getMapH();
    if (view->getViewX() < 0 || view->getViewY() < 0 || view->getViewW() < 0 || view->getViewH() < 0 ||
        view->getViewX() + view->getViewW() > mapW || view->getViewY() + view->getViewH() > mapH) {
        why << "view " << view->getViewX() << "," << view->getViewY() << " " << view->getViewW() << "x"
            << view->getViewH() << " leaves the map of " << mapW << "x" << mapH;
        return why.str();
    }

    if (boxInsideMap) {
        const int x = cat->getX();
        const int y = cat->getY();
        const int w = cat->getW();
        const int h = cat->getH();
        if (x < -INVARIANT_ONE_MOVE || y < -INVARIANT_ONE_MOVE || x + w > mapW + INVARIANT_ONE_MOVE ||
            y + h > mapH + INVARIANT_ONE_MOVE) {
            why << "cat box " << x << "," << y << " " << w << "x" << h << " outside the map of " << mapW << "x" << mapH;
            return why.str();
        }
    }
    return "";
}
