// The level editor, a whole-window screen: the level drawn with the play
// view's tiles, a cursor cell, the palette of the level's cells as tiles
// with their names, a status line, and every broken rule marked on its cell.
// The keys and the mouse edit the LevelDraft; Enter plays the level at once
// in a World of its own and Esc comes back to the same place; the live check
// proves the level behind the drawing. Owns the draft, its Tileset, the
// test-play World; borrows the image table, the font, the back buffer, the
// player's controls and the live check.
#ifndef POUNCE_EDITOR_SCREEN_H
#define POUNCE_EDITOR_SCREEN_H

#include "Cat.h"
#include "FXLib.h"
#include "levels/CellPalette.h"
#include "levels/LevelDraft.h"
#include "levels/LevelSource.h"
#include "menus/Screen.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct FONT;
class ButtonSource;
class ImgLib;
class LevelCheck;
class Tileset;
class World;

class EditorScreen : public Screen
{
public:
    // The picture's layout: the level above, the palette strip, two lines of
    // status below.
    static constexpr int PICTURE_W = 480;
    static constexpr int PICTURE_H = 320;
    static constexpr int VIEW_H = 256;
    static constexpr int CELL = 32;

    // path is where Ctrl+S saves the draft.
    EditorScreen(const std::string& path, const LevelDraft& draft, ImgLib& images, FONT* font, BITMAP* buffer,
                 ButtonSource* controls);
    ~EditorScreen() override;
    EditorScreen(const EditorScreen&) = delete;
    EditorScreen& operator=(const EditorScreen&) = delete;

    // Where the mouse is in the picture, given the window's point; without
    // it the mouse is not read.
    void setPointer(std::function<void(int windowX, int windowY, int& x, int& y)> toPicture);
    // The proof that runs behind the drawing, borrowed; none: no check.
    void setLevelCheck(LevelCheck* proof);

    void tick() override;
    void input() override;
    bool hasNewPicture() const override { return newPicture || (play && playHasNewPicture()); }
    void draw(BITMAP* target) override;
    bool done() const override { return leaving; }
    void close() override;
    // The window went to the background: a test-play pauses.
    void focusLost() override;
    // After a close() with changes unsaved: where they were kept (beside
    // the file), or why they could not be; "" when nothing was unsaved.
    const std::string& keptUnsaved() const { return unsavedNote; }

    // One key press as input() takes it from the keyboard buffer: the
    // library's scancode and its shift flags (KB_CTRL_FLAG, ...).
    void press(int scancode, int shifts);

    const LevelDraft& level() const { return draft; }
    int cursorCol() const { return curCol; }
    int cursorRow() const { return curRow; }
    char chosenCell() const { return palette.at(chosen).character; }
    int chosenItem() const { return item; }
    bool isPlaying() const { return play != nullptr; }
    const std::vector<LevelError>& faults() const { return errors; }
    // The status line's two lines as they are drawn.
    std::string statusLine() const;
    std::string messageLine() const;

private:
    bool playHasNewPicture() const;
    void takeKeys();
    void takeMouse();
    void moveCursor(int dCol, int dRow);
    void stepPalette(int step);
    void edited();
    void followCursor();
    void saveDraft();
    void askToLeave();
    void startPlay(bool fromCursor);
    void playFrame();
    void stopPlay(const std::string& why);
    void showRoute(bool trap);
    void say(const std::string& text);

    void drawLevel(BITMAP* target);
    void drawCell(BITMAP* target, char cell, int x, int y);
    void drawMarks(BITMAP* target);
    void drawPalette(BITMAP* target);
    int firstShown() const;
    void drawStatus(BITMAP* target);
    void drawHelp(BITMAP* target);
    void drawLegend(BITMAP* target);
    void legendKey(int scancode, bool shift);
    // The picture's place of the level's top-left corner: centred when the
    // level is smaller than the view, else scrolled.
    int originX() const;
    int originY() const;

    std::string path;
    LevelDraft draft;
    CellPalette palette;
    ImgLib& images;
    FONT* font;
    BITMAP* buffer;
    ButtonSource* controls;
    Tileset* tiles;
    std::function<void(int, int, int&, int&)> toPicture;

    int curCol = 0, curRow = 0;
    int scrollCol = 0, scrollRow = 0;
    int chosen = 0;
    int item = ITEM_HOOK;
    bool helpShown = false;
    bool legendShown = false;
    bool leaveAsked = false;
    bool leaving = false;
    bool newPicture = true;
    std::string message;
    std::string unsavedNote;
    std::vector<LevelError> errors;
    unsigned checkedRevision = 0;

    // The mouse: the buttons down at the last frame, the wheel's count.
    int mouseButtons = 0;
    int mouseWheel = 0;
    bool stroke = false;

    // Test-play: its own silent sound table and World.
    FXLib silence;
    World* play = nullptr;
    int playTicks = 0;
    bool keysHeld = false;   // keys down when the test-play ended: not presses yet
    // A route played back on the level: the input frames, one a tick.
    std::vector<std::string> route;
    std::size_t routeAt = 0;
    int routeKeysPerTick = 1;
    bool routeShown = false;
    std::string routeEnd;   // said when the keys are played out

    LevelCheck* check = nullptr;
};

#endif
