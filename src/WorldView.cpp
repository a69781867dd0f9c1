// World's drawing: the screens, the play view, the help board, the pause band
// and the best times, and the key that says whether the picture changed.
// Drawing reads the game's state and never changes it.
#include "World.h"

#include "BestTimes.h"
#include "Cat.h"
#include "ImgLib.h"
#include "Map.h"
#include "Projectile.h"
#include "SequencedSprite.h"
#include "Tileset.h"
#include "Viewport.h"

#include <allegro.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Prompts show while the tick counter mod 12 is 0..5, so they blink at
// 300 ms on, 300 ms off, and every screen opens visible.
const int BLINK_PERIOD = 12;
const int BLINK_VISIBLE_TICKS = 6;

const int ITEM_ICON_X = 224;
const int ITEM_ICON_Y = 160;
const int LIFE_ICON_TILE = 3;
const int LIFE_ICONS_X = 10;
const int LIFE_ICONS_Y = 10;

// The title's hint and the help board over any screen.
const char* const HELP_HINT = "F1: How to play";
const int HELP_HINT_X = 8;
const int HELP_HINT_Y = 302;
const char* const HELP_TITLE = "How to play (F1 or jump to close)";
const int HELP_MARGIN = 10;
const int HELP_LINE_GAP = 3;
const int HELP_KEY_COLUMN_W = 150;

// The pause overlay: a dark band across the middle of the play view.
const int PAUSE_BAND_Y = 120;
const int PAUSE_BAND_H = 80;
const char* const PAUSE_TITLE = "PAUSED";
const char* const PAUSE_HINT = "%s to go on - Esc to quit";   // the pause key's name

// The best times: below the pre-level prompt and icon, and left of the
// victory prompt.
const int PRELEVEL_BEST_Y = 285;
const int VICTORY_TIME_X = 8;
const int VICTORY_TIME_Y = 295;

struct ScreenLook
{
    IMG_ID picture;
    const char* prompt;
    int x;
    int y;
    int grey;   // the prompts are white or light grey
};

const ScreenLook TITLE_SCREEN = {IMG_START, "[Press Space]", 270, 295, 255};
const ScreenLook PRELEVEL_SCREEN = {IMG_PRELEVEL, "[Press it Again]", 120, 245, 192};
const ScreenLook GAME_OVER_SCREEN = {IMG_GAMEOVER, "[AGAIN!!]", 270, 295, 255};
const ScreenLook YOU_WIN_SCREEN = {IMG_YOUWIN, "[TAKE THAT!]", 270, 295, 192};

const ScreenLook* screenOf(WORLD_STATE state)
{
    switch (state) {
    case WS_START: return &TITLE_SCREEN;
    case WS_PRELEVEL: return &PRELEVEL_SCREEN;
    case WS_GAME_OVER: return &GAME_OVER_SCREEN;
    case WS_YOU_WIN: return &YOU_WIN_SCREEN;
    default: return nullptr;
    }
}

bool promptShownAt(int tickCounter)
{
    return tickCounter % BLINK_PERIOD < BLINK_VISIBLE_TICKS;
}

int skyColour()
{
    return makecol(86, 198, 226);
}
// Around a level smaller than the window.
int outsideColour()
{
    return makecol(36, 36, 44);
}
int ropeColour()
{
    return makecol(140, 106, 3);
}

}

bool World::CatLook::operator==(const CatLook& o) const
{
    return action == o.action && sequence == o.sequence && step == o.step && frame == o.frame && x == o.x && y == o.y &&
           projectile == o.projectile && lives == o.lives && trackingMode == o.trackingMode &&
           ropeOffset == o.ropeOffset && ropeTarget == o.ropeTarget;
}

World::CatLook World::lookOf(const Cat& cat)
{
    const SequencedSprite* sequence = cat.getCurrentSequence();
    return {cat.getAction(),
            sequence,
            sequence ? sequence->getCurStep() : 0,
            sequence ? sequence->getSprite()->getCurFrame() : 0,
            cat.getX(),
            cat.getY(),
            cat.getProjectile(),
            cat.getLives(),
            cat.getTrackingMode(),
            cat.getRopeOffset(),
            cat.getRopeTarget()};
}

bool World::PictureKey::operator==(const PictureKey& other) const
{
    return state == other.state && promptShown == other.promptShown && item == other.item &&
           screenPicture == other.screenPicture && playChanges == other.playChanges && help == other.help &&
           cat == other.cat && overlayLook == other.overlayLook;
}

// A screen's picture is its image, the prompt when it shows and, before a
// level, the item's icon. The play view's is the count of ticks and state
// switches, each of which can change anything in it, and the look of the cat,
// which the keys change between ticks.
World::PictureKey World::pictureKey()
{
    PictureKey key = {gameState, false, 0, nullptr, 0, helpShown, CatLook(), 0};
    if (gameState == WS_PLAYING) {
        key.playChanges = playChanges;
        key.cat = lookOf(*cat);
        if (paused && pauseOverlay)
            key.overlayLook = pauseOverlay->look();
    } else if (const ScreenLook* look = screenOf(gameState)) {
        key.promptShown = promptShownAt(tickCounter);
        key.item = gameState == WS_PRELEVEL ? cat->getCurItem() : 0;
        key.screenPicture = imageLibrary->getImg(look->picture);
        if (gameState == WS_START && titleOverlay)
            key.overlayLook = titleOverlay->look();
    }
    return key;
}

bool World::hasNewPicture()
{
    return !drawnOnce || !(pictureKey() == drawnKey);
}

void World::render()
{
    drawnKey = pictureKey();
    drawnOnce = true;
    if (gameState == WS_PLAYING)
        renderPlayView();
    else if (screenOf(gameState))
        renderScreen();
    if (helpShown)
        renderHelp();
}

void World::renderScreen()
{
    const ScreenLook* look = screenOf(gameState);
    BITMAP* picture = imageLibrary->getImg(look->picture);
    if (picture)
        blit(picture, targetDisplay, 0, 0, 0, 0, targetDisplay->w, targetDisplay->h);
    else
        clear_to_color(targetDisplay, makecol(0, 0, 0));

    if (promptShownAt(tickCounter))
        textprintf_ex(targetDisplay, textFont, look->x, look->y, makecol(look->grey, look->grey, look->grey), -1, "%s",
                      look->prompt);

    if (gameState == WS_PRELEVEL)
        itemTileset->render_tile(cat->getCurItem(), targetDisplay, ITEM_ICON_X, ITEM_ICON_Y, true);

    if (bests)
        renderBestTime();

    // Beside the title's prompt, clear of the picture above it.
    if (gameState == WS_START && helpHint)
        textprintf_ex(targetDisplay, textFont, HELP_HINT_X, HELP_HINT_Y, makecol(255, 255, 255), -1, "%s", HELP_HINT);
    if (gameState == WS_START && titleOverlay)
        titleOverlay->draw(targetDisplay, textFont);
}

void World::renderBestTime()
{
    const int white = makecol(255, 255, 255);
    if (gameState == WS_PRELEVEL) {
        const int best = bests->levelBest(levelIndex, cat->getCurItem());
        if (best != BestTimes::NONE)
            textprintf_centre_ex(targetDisplay, textFont, targetDisplay->w / 2, PRELEVEL_BEST_Y, white, -1,
                                 "Best with this item: %s s", BestTimes::seconds(best).c_str());
    } else if (gameState == WS_YOU_WIN && bests->lastRunTicks() != BestTimes::NONE) {
        const std::string time = BestTimes::seconds(bests->lastRunTicks());
        if (bests->lastRunWasBest())
            textprintf_ex(targetDisplay, textFont, VICTORY_TIME_X, VICTORY_TIME_Y, white, -1, "Time %s s - a new best!",
                          time.c_str());
        else
            textprintf_ex(targetDisplay, textFont, VICTORY_TIME_X, VICTORY_TIME_Y, white, -1, "Time %s s (best %s s)",
                          time.c_str(), BestTimes::seconds(bests->runBest()).c_str());
    }
}

void World::renderTitlePrompt()
{
    if (promptShownAt(tickCounter))
        textprintf_ex(targetDisplay, textFont, TITLE_SCREEN.x, TITLE_SCREEN.y,
                      makecol(TITLE_SCREEN.grey, TITLE_SCREEN.grey, TITLE_SCREEN.grey), -1, "%s", TITLE_SCREEN.prompt);
}

// A board over whatever the screen shows, listing every key in force.
void World::renderHelp()
{
    const std::vector<std::pair<std::string, std::string>> lines =
        buttons ? buttons->keysInForce() : std::vector<std::pair<std::string, std::string>>();
    const int lineH = text_height(textFont) + HELP_LINE_GAP;
    const int boardH = (static_cast<int>(lines.size()) + 2) * lineH + 2 * HELP_MARGIN;
    const int top = (targetDisplay->h - boardH) / 2;
    const int left = HELP_MARGIN;
    const int right = targetDisplay->w - HELP_MARGIN - 1;

    rectfill(targetDisplay, left, top, right, top + boardH - 1, makecol(40, 30, 34));
    rect(targetDisplay, left, top, right, top + boardH - 1, makecol(140, 106, 3));

    int y = top + HELP_MARGIN;
    textprintf_ex(targetDisplay, textFont, left + HELP_MARGIN, y, makecol(255, 214, 64), -1, "%s", HELP_TITLE);
    y += 2 * lineH;
    for (const auto& line : lines) {
        textprintf_ex(targetDisplay, textFont, left + HELP_MARGIN, y, makecol(255, 255, 255), -1, "%s",
                      line.first.c_str());
        textprintf_ex(targetDisplay, textFont, left + HELP_MARGIN + HELP_KEY_COLUMN_W, y, makecol(192, 192, 192), -1,
                      "%s", line.second.c_str());
        y += lineH;
    }
}

void World::renderPlayView()
{
    if (!curLevel)
        return;   // the pre-level picture stays on screen
    Viewport* view = curLevel->getViewport();

    // A level smaller than the window stands in its middle, framed by the
    // colour of no level; a larger one fills the window from its corner.
    const int left = (targetDisplay->w - view->getViewW()) / 2;
    const int top = (targetDisplay->h - view->getViewH()) / 2;
    auto toX = [view, left](int mapX) { return left + view->MapX_to_ViewX(mapX); };
    auto toY = [view, top](int mapY) { return top + view->MapY_to_ViewY(mapY); };
    if (left > 0 || top > 0) {
        clear_to_color(targetDisplay, outsideColour());
        rectfill(targetDisplay, left, top, left + view->getViewW() - 1, top + view->getViewH() - 1, skyColour());
    } else {
        clear_to_color(targetDisplay, skyColour());
    }
    view->render_view_layer(LAYER_BACKGROUND, targetDisplay, left, top);
    view->render_view_layer(LAYER_SOLID, targetDisplay, left, top);

    if (Projectile* p = cat->getProjectile()) {
        if (view->isInsideView(p->getX(), p->getY())) {
            const int vx = toX(p->getX());
            const int vy = toY(p->getY());
            p->draw(targetDisplay, vx, vy);
            if (p->getType() == MISSILE_HOOK)
                line(targetDisplay, toX(p->getOrigX()), toY(p->getOrigY()), vx, vy, ropeColour());
        }
    }

    SequencedSprite* sequence = cat->getCurrentSequence();
    const int x = cat->getX();
    const int y = cat->getY();
    const int w = cat->getW();
    const int h = cat->getH();
    if (sequence && view->isInsideView(x, y, w, h)) {
        if (cat->getAction() == ACTION_ROPE) {
            if (cat->getTrackingMode() == TRACK_UP) {
                const int ropeX = toX(x + cat->getRopeOffset());
                line(targetDisplay, ropeX, toY(cat->getRopeTarget()), ropeX, toY(y + h / 2), ropeColour());
            } else {
                const int ropeY = toY(y + cat->getRopeOffset());
                line(targetDisplay, toX(cat->getRopeTarget()), ropeY, toX(x + w / 2), ropeY, ropeColour());
            }
        }
        sequence->render(targetDisplay, toX(x), toY(y));
    }

    view->render_view_layer(LAYER_FOREGROUND, targetDisplay, left, top);

    for (int i = 0; i < cat->getLives(); i++)
        itemTileset->render_tile(LIFE_ICON_TILE, targetDisplay, LIFE_ICONS_X + i * itemTileset->getTileW(),
                                 LIFE_ICONS_Y, true);

    if (paused)
        renderPauseOverlay();
}

void World::renderPauseOverlay()
{
    const int w = targetDisplay->w;
    const int centre = w / 2;
    const int white = makecol(255, 255, 255);
    rectfill(targetDisplay, 0, PAUSE_BAND_Y, w - 1, PAUSE_BAND_Y + PAUSE_BAND_H - 1, makecol(0, 0, 0));
    const int lineH = text_height(textFont);
    if (pauseOverlay) {
        // The title and the keys left, the menu's rows right.
        const int titleY = PAUSE_BAND_Y + (PAUSE_BAND_H - 3 * lineH) / 2;
        textprintf_centre_ex(targetDisplay, textFont, w / 4, titleY, white, -1, "%s", PAUSE_TITLE);
        textprintf_centre_ex(targetDisplay, textFont, w / 4, titleY + 2 * lineH, white, -1, PAUSE_HINT,
                             buttons ? buttons->keyName(BUTTON_PAUSE).c_str() : "");
        pauseOverlay->draw(targetDisplay, textFont);
        return;
    }
    const int top = PAUSE_BAND_Y + (PAUSE_BAND_H - 3 * lineH) / 2;
    textprintf_centre_ex(targetDisplay, textFont, centre, top, white, -1, "%s", PAUSE_TITLE);
    textprintf_centre_ex(targetDisplay, textFont, centre, top + 2 * lineH, white, -1, PAUSE_HINT,
                         buttons ? buttons->keyName(BUTTON_PAUSE).c_str() : "");
}
