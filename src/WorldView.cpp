// World's drawing: the screens, the play view, the help board, the pause band
// and the best times, and the key that says whether the picture changed.
// Drawing reads the game's state and never changes it.
#include "World.h"

#include "BestTimes.h"
#include "Cat.h"
#include "ImgLib.h"
#include "Map.h"
#include "PlayOverlay.h"
#include "Projectile.h"
#include "ScreenWords.h"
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
// The item's caption on the pre-level board, under the pedestal: its name
// in the board's gold, what it does in grey, centred like the board.
const int ITEM_CAPTION_Y = 214;
const int ITEM_CAPTION_LINE_H = 12;
const int LIFE_ICON_TILE = 3;
const int LIFE_ICONS_X = 10;
const int LIFE_ICONS_Y = 10;
// The item and the level number beside the lives: right of the place of
// three lives, so that they stay put when a life goes; the number on a dark
// board in the style of the game's signs.
const int HUD_LIVES_ROOM = 3;
const int HUD_GAP = 6;
const int HUD_BOARD_PADDING = 5;

// The title's hint and the help board over any screen.
const char* const HELP_HINT = "F1: How to play";
const int HELP_HINT_X = 8;
const int HELP_HINT_Y = 302;
const char* const HELP_TITLE = "How to play (F1 closes)";
const int HELP_MARGIN = 10;
const int HELP_LINE_GAP = 3;
const int HELP_KEY_COLUMN_W = 150;

// The pause overlay: a dark band across the middle of the play view.
const int PAUSE_BAND_Y = 120;
const int PAUSE_BAND_H = 80;
const char* const PAUSE_TITLE = "PAUSED";
const char* const PAUSE_HINT = "%s to go on - Esc to quit";   // the pause key's name

// The assists' mark, in the top right corner of the play view.
const int ASSIST_MARK_MARGIN = 6;

// The best times: below the pre-level prompt and icon, and left of the
// victory prompt.
const int PRELEVEL_BEST_Y = 285;
const int PRELEVEL_LINE_GAP = 3;
const int VICTORY_TIME_X = 8;
const int VICTORY_TIME_Y = 295;
// The band of the victory picture's line under its title.
const int VICTORY_LINE_LEFT = 80;
const int VICTORY_LINE_TOP = 100;
const int VICTORY_LINE_H = 20;

// Each screen's own prompt, where its picture leaves room for it. With the
// jump on a key of the player's own, every screen says one prompt naming it:
// on the title, game-over and victory pictures centred on the sign at the
// bottom, which grows to hold a long key name; on the pre-level board from
// namedX on, beside the cats.
struct ScreenLook
{
    IMG_ID picture;
    const char* prompt;
    int x;   // the prompt's top-left corner
    int y;
    int grey;   // the prompts are white or light grey
    bool onSign;
    int namedX;   // the sign's centre, or the named prompt's left edge
};

const ScreenLook TITLE_SCREEN = {IMG_START, "[Press Space]", 270, 295, 255, true, 318};
const ScreenLook PRELEVEL_SCREEN = {IMG_PRELEVEL, "[Press it Again]", 120, 245, 192, false, 110};
const ScreenLook GAME_OVER_SCREEN = {IMG_GAMEOVER, "[AGAIN!!]", 270, 295, 255, true, 318};
const ScreenLook YOU_WIN_SCREEN = {IMG_YOUWIN, "[TAKE THAT!]", 270, 295, 192, true, 318};

// The sign as the pictures paint it: a board with clipped corners, a dark
// edge and a lit rim, at least as wide as theirs, and wider by a margin
// either side of a longer prompt.
const int SIGN_MIN_W = 120;
const int SIGN_TOP = 289;
const int SIGN_H = 26;
const int SIGN_TEXT_MARGIN = 8;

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

// A board as the pictures paint their signs: clipped corners, a dark edge,
// a lit rim along the top and left, a dark face.
void drawBoard(BITMAP* target, int x, int y, int w, int h)
{
    const int edge = makecol(0x5C, 0x3A, 0x1E);
    rectfill(target, x + 1, y, x + w - 2, y + h - 1, edge);
    rectfill(target, x, y + 1, x + w - 1, y + h - 2, edge);
    rectfill(target, x + 2, y + 2, x + w - 3, y + h - 3, makecol(0x9B, 0x65, 0x32));
    rectfill(target, x + 3, y + 3, x + w - 3, y + h - 3, makecol(0x2B, 0x1E, 0x2E));
}

void drawSign(BITMAP* target, int centre, int w)
{
    drawBoard(target, centre - w / 2, SIGN_TOP, w, SIGN_H);
}

// The sign stays while the prompt on it blinks.
void drawPrompt(BITMAP* target, FONT* font, const ScreenLook& look, const std::string& jumpKey, bool shown)
{
    const int colour = makecol(look.grey, look.grey, look.grey);
    if (!jumpMoved(jumpKey)) {
        if (shown)
            textprintf_ex(target, font, look.x, look.y, colour, -1, "%s", look.prompt);
        return;
    }
    const std::string prompt = goOnPrompt(jumpKey, look.prompt);
    const int w = text_length(font, prompt.c_str());
    if (look.onSign && w + 2 * SIGN_TEXT_MARGIN > SIGN_MIN_W)
        drawSign(target, look.namedX, w + 2 * SIGN_TEXT_MARGIN);
    if (!shown)
        return;
    if (look.onSign)
        textprintf_centre_ex(target, font, look.namedX, look.y, colour, -1, "%s", prompt.c_str());
    else
        textprintf_ex(target, font, look.namedX, look.y, colour, -1, "%s", prompt.c_str());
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
           cat == other.cat && overlayLook == other.overlayLook && aidsLook == other.aidsLook;
}

// A screen's picture is its image, the prompt when it shows and, before a
// level, the item's icon. The play view's is the count of ticks and state
// switches, each of which can change anything in it, and the look of the cat,
// which the keys change between ticks.
World::PictureKey World::pictureKey()
{
    PictureKey key = {gameState, false, 0, nullptr, 0, helpShown, CatLook(), 0, overlay ? overlay->look() : 0u};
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
    if (overlay && (gameState != WS_PLAYING || curLevel))
        overlay->drawOver(targetDisplay, textFont, gameState);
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

    drawPrompt(targetDisplay, textFont, *look, buttons->keyName(BUTTON_JUMP), promptShownAt(tickCounter));

    if (gameState == WS_PRELEVEL) {
        itemTileset->render_tile(cat->getCurItem(), targetDisplay, ITEM_ICON_X, ITEM_ICON_Y, true);
        renderItemCaption();
    }

    if (gameState == WS_YOU_WIN)
        renderVictoryLine();
    if (bests)
        renderBestTime();

    // Beside the title's prompt, clear of the picture above it.
    if (gameState == WS_START && helpHint)
        textprintf_ex(targetDisplay, textFont, HELP_HINT_X, HELP_HINT_Y, makecol(255, 255, 255), -1, "%s", HELP_HINT);
    if (gameState == WS_START && titleOverlay)
        titleOverlay->draw(targetDisplay, textFont);
}

void World::renderItemCaption()
{
    const ItemCaption caption =
        itemCaption(cat->getCurItem(), buttons->keyName(BUTTON_ITEM), buttons->keyName(BUTTON_UP));
    const int centre = targetDisplay->w / 2;
    textprintf_centre_ex(targetDisplay, textFont, centre, ITEM_CAPTION_Y, makecol(255, 240, 154), -1, "%s",
                         caption.name.c_str());
    textprintf_centre_ex(targetDisplay, textFont, centre, ITEM_CAPTION_Y + ITEM_CAPTION_LINE_H, makecol(192, 192, 192),
                         -1, "%s", caption.use.c_str());
}

void World::renderBestTime()
{
    const int white = makecol(255, 255, 255);
    if (gameState == WS_PRELEVEL) {
        const int best = bests->levelBest(levelIndex, cat->getCurItem());
        if (best != BestTimes::NONE)
            textprintf_centre_ex(targetDisplay, textFont, targetDisplay->w / 2, PRELEVEL_BEST_Y, white, -1,
                                 "Best with this item: %s s", BestTimes::seconds(best).c_str());
        // With an assist on, its own best below, marked: it is kept apart.
        const int assisted = isAssisted() ? bests->assistedLevelBest(levelIndex, cat->getCurItem()) : BestTimes::NONE;
        if (assisted != BestTimes::NONE)
            textprintf_centre_ex(targetDisplay, textFont, targetDisplay->w / 2,
                                 PRELEVEL_BEST_Y + text_height(textFont) + PRELEVEL_LINE_GAP, white, -1,
                                 "Best with an assist: %s s (assist)", BestTimes::seconds(assisted).c_str());
    } else if (gameState == WS_YOU_WIN && bests->lastRunTicks() != BestTimes::NONE) {
        const std::string time = BestTimes::seconds(bests->lastRunTicks());
        if (bests->lastRunWasBest())
            textprintf_ex(targetDisplay, textFont, VICTORY_TIME_X, VICTORY_TIME_Y, white, -1, "Time %s s - a new best!",
                          time.c_str());
        else if (bests->runBest() != BestTimes::NONE)
            textprintf_ex(targetDisplay, textFont, VICTORY_TIME_X, VICTORY_TIME_Y, white, -1, "Time %s s (best %s s)",
                          time.c_str(), BestTimes::seconds(bests->runBest()).c_str());
        else
            textprintf_ex(targetDisplay, textFont, VICTORY_TIME_X, VICTORY_TIME_Y, white, -1, "Time %s s",
                          time.c_str());
    }
}

// The victory picture says "Three levels, one cat, no regrets."; a game of
// another number of levels has its line painted over with the sky behind it
// (each row's colour taken from the picture's left edge, where the gradient
// has nothing in front of it) and says its own number.
void World::renderVictoryLine()
{
    const int played = lastLevelPlayed() - (firstLevel >= 0 ? firstLevel : 0) + 1;
    if (played == BUILT_IN_LEVEL_COUNT)
        return;
    for (int y = VICTORY_LINE_TOP; y < VICTORY_LINE_TOP + VICTORY_LINE_H; y++)
        hline(targetDisplay, VICTORY_LINE_LEFT, y, targetDisplay->w - VICTORY_LINE_LEFT, getpixel(targetDisplay, 0, y));
    static const char* const NUMBERS[] = {"One level",  "Two levels",   "Three levels", "Four levels", "Five levels",
                                          "Six levels", "Seven levels", "Eight levels", "Nine levels", "Ten levels"};
    const std::string count = played <= 10 ? NUMBERS[played - 1] : std::to_string(played) + " levels";
    textprintf_centre_ex(targetDisplay, textFont, targetDisplay->w / 2, VICTORY_LINE_TOP + 4, makecol(246, 244, 236),
                         -1, "%s, one cat, no regrets.", count.c_str());
}

void World::renderTitlePrompt()
{
    drawPrompt(targetDisplay, textFont, TITLE_SCREEN, buttons->keyName(BUTTON_JUMP), promptShownAt(tickCounter));
}

// The help board closes with the title's prompt, or the one that names a
// moved jump.
std::string World::goOnWords() const
{
    return goOnPrompt(buttons->keyName(BUTTON_JUMP), TITLE_SCREEN.prompt);
}

// A board over whatever the screen shows, listing every key in force.
void World::renderHelp()
{
    const std::vector<std::pair<std::string, std::string>> lines = buttons->keysInForce();
    const int lineH = text_height(textFont) + HELP_LINE_GAP;
    const int boardH = (static_cast<int>(lines.size()) + 4) * lineH + 2 * HELP_MARGIN;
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
    y += lineH;
    textprintf_ex(targetDisplay, textFont, left + HELP_MARGIN, y, makecol(255, 255, 255), -1, "%s",
                  goOnWords().c_str());
}

void World::renderPlayView()
{
    if (!curLevel)
        return;   // the pre-level picture stays on screen
    Viewport* view = curLevel->getViewport();

    // The view stands at the window's corner over the sky; asked to, a level
    // smaller than the window stands in its middle, framed by the colour of
    // no level.
    const int left = centreSmallLevels ? (targetDisplay->w - view->getViewW()) / 2 : 0;
    const int top = centreSmallLevels ? (targetDisplay->h - view->getViewH()) / 2 : 0;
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

    if (overlay) {
        // The records draw in the view's own places: a framed view is a
        // picture of its own inside the window.
        if (left > 0 || top > 0) {
            BITMAP* inside = create_sub_bitmap(targetDisplay, left, top, view->getViewW(), view->getViewH());
            if (inside) {
                overlay->drawUnderCat(inside, *view);
                destroy_bitmap(inside);
            }
        } else {
            overlay->drawUnderCat(targetDisplay, *view);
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

    if (playHud)
        renderPlayHud();

    if (isAssisted())
        renderAssistMark();
    if (paused)
        renderPauseOverlay();
}

void World::renderPlayHud()
{
    const int tile = itemTileset->getTileW();
    const int itemX = LIFE_ICONS_X + HUD_LIVES_ROOM * tile + HUD_GAP;
    itemTileset->render_tile(cat->getCurItem(), targetDisplay, itemX, LIFE_ICONS_Y, true);

    const std::string level = "Level " + std::to_string(levelIndex + 1);
    const int p = HUD_BOARD_PADDING;
    const int x = itemX + tile + HUD_GAP;
    const int w = text_length(textFont, level.c_str()) + 2 * p;
    const int h = text_height(textFont) + 2 * p;
    const int y = LIFE_ICONS_Y + (tile - h) / 2;
    drawBoard(targetDisplay, x, y, w, h);
    // Printed as it is: the formatting printers take memory every frame.
    textout_ex(targetDisplay, textFont, level.c_str(), x + p, y + p, makecol(0xF2, 0xC2, 0x30), -1);
}

// A small word in the top right corner while an assist is on: the speed
// when slowed, a plus when lives never run out.
void World::renderAssistMark()
{
    std::string mark = "ASSIST";
    if (assistSpeed != FULL_SPEED)
        mark += " " + std::to_string(assistSpeed) + "%";
    if (infiniteLives)
        mark += " +LIVES";
    const int right = targetDisplay->w - ASSIST_MARK_MARGIN;
    const int left = right - text_length(textFont, mark.c_str());
    rectfill(targetDisplay, left - 2, ASSIST_MARK_MARGIN - 2, right + 1, ASSIST_MARK_MARGIN + text_height(textFont),
             makecol(0, 0, 0));
    textprintf_ex(targetDisplay, textFont, left, ASSIST_MARK_MARGIN, makecol(255, 214, 64), -1, "%s", mark.c_str());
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
                             buttons->keyName(BUTTON_PAUSE).c_str());
        pauseOverlay->draw(targetDisplay, textFont);
        return;
    }
    const int top = PAUSE_BAND_Y + (PAUSE_BAND_H - 3 * lineH) / 2;
    textprintf_centre_ex(targetDisplay, textFont, centre, top, white, -1, "%s", PAUSE_TITLE);
    textprintf_centre_ex(targetDisplay, textFont, centre, top + 2 * lineH, white, -1, PAUSE_HINT,
                         buttons->keyName(BUTTON_PAUSE).c_str());
}
