/*
 * Runs a level editor over a draft: input() turns keys and mouse into changes of the draft,
 * edited() compiles the changed text and hands it to the live check, and draw() paints the
 * outcome. While asking is not NONE, the question it stands for gets the keys first; while play is
 * not null, the test-play takes over input(), tick() and draw(). The draft's revision ties the
 * parts together: checkedRevision is the one last compiled, and reports of the check are asked for
 * by revision. play and tiles are owned and deleted here, the other pointers are borrowed.
 */
#include "levels/EditorScreen.h"

#include "files/BoundedRead.h"
#include "files/SafeSave.h"
#include "files/TextWriter.h"
#include "levels/LevelCheck.h"
#include "records/ItemNames.h"

#include "Buttons.h"
#include "ImgLib.h"
#include "Level.h"
#include "Map.h"
#include "Tileset.h"
#include "Viewport.h"
#include "World.h"

#include <allegro.h>

#include <algorithm>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The palette strip under the level, and the two status lines under it.
const int STRIP_Y = EditorScreen::VIEW_H;
const int STRIP_H = 40;
const int STRIP_TILE_GAP = 4;
// An odd number, so that the chosen cell can stand in the middle with 13 / 2 = 6 cells on either
// side; firstShown() does that sum.
const int STRIP_TILES = 13;
const int STATUS_Y = STRIP_Y + STRIP_H + 2;
const int STATUS_LINE_H = 11;
const int TEXT_X = 4;
// A route or trap played back goes on this long after its last keys, so
// that the cat is seen where they leave it.
const int ROUTE_AFTER_TICKS = 40;

// The level and its cells drawn as the play view draws them.
int skyColour()
{
    // makecol packs a colour for the colour depth in use, so the colours are worked out at each
    // call and not kept as constants that could be set before the depth is.
    return makecol(86, 198, 226);
}
// Outside the map: no level there, and plainly not sky.
int outsideColour()
{
    return makecol(36, 36, 44);
}
int cursorColour()
{
    return makecol(255, 230, 0);
}
int faultColour()
{
    return makecol(230, 20, 20);
}

// A tick is 50 ms.
std::string seconds(int ticks)
{
    TextWriter out;
    // Whole seconds, then tenths cut off, not rounded: 212 ticks give 212 / 20 = 10 and 12 * 5 /
    // 10 = 6, so "10.6 s"; 213 ticks give the same.
    out << ticks / 20 << "." << (ticks % 20) * 5 / 10 << " s";
    return out.str();
}

// What the editor's keys do, for the help board: the keys, then what they do.
const char* const HELP_LINES[][2] = {
    {"Arrows", "move the cursor (the view follows)"},
    {"Space", "place the chosen cell"},
    {"Del, Backspace", "erase (air)"},
    {"Tab, Shift+Tab", "next, previous cell of the palette"},
    {"PgDn, PgUp", "the same"},
    {"P", "pick the cell under the cursor"},
    {"L", "the legend: every cell with its name"},
    {"Ctrl+Arrow", "add a row or column at that edge"},
    {"Ctrl+Shift+Arrow", "remove the row or column at that edge"},
    {"Ctrl+Z", "undo"},
    {"Ctrl+Y, Ctrl+Shift+Z", "redo"},
    {"Ctrl+S", "save"},
    {"Ctrl+Shift+S", "save as: type a name"},
    {"1, 2, 3", "test-play item: shovel, rocket, hook"},
    {"Enter", "test-play from the spawn (Esc comes back)"},
    {"Shift+Enter", "test-play from the cursor cell"},
    {"T, R", "show the trap, the shortest route"},
    {"Mouse", "click place, right-click erase, drag paint,"},
    {"", "wheel: palette; click the strip: choose"},
    {"F1", "this help"},
    {"Esc", "leave the editor"},
};
// Pixels from the start of the keys to the start of what they do; a key text wider than this would
// run into the second column.
const int HELP_KEYS_W = 150;
// A message longer than a line wraps upward over the palette strip, at most
// this many lines; a longer one loses its middle, never its end.
const int MOST_MESSAGE_LINES = 6;
// Changes kept on close go to the first of these names free beside the
// file (NAME.unsaved, NAME.unsaved-2, ...), so that one never replaces
// another that was not offered back.
const int KEPT_NAMES = 9;
// A typed name's longest length.
const std::size_t LONGEST_NAME = 1024;

// The last part of a path: its file's name.
std::string fileNameOf(const std::string& path)
{
    // "levels/first.txt" gives "first.txt"; a path without a slash is its own file name.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
// The legend board: rows and columns of the palette at half size.
const int LEGEND_ROWS = 13;
// A page holds 13 * 3 = 39 cells. legendKey() steps by LEGEND_ROWS to reach the next column, so
// drawing and walking must go on using the same constant.
const int LEGEND_COLUMNS = 3;

}   // namespace

EditorScreen::EditorScreen(const std::string& path, const LevelDraft& draft, ImgLib& images, FONT* font, BITMAP* buffer,
                           ButtonSource* controls)
    : path(path), draft(draft), palette(draft.text()), images(images), font(font), buffer(buffer), controls(controls),
      tiles(new Tileset(images.getImg(IMG_TILESET), CELL, CELL))
{
    // The key that opened the editor (a menu's pick) acts only once let go.
    keysHeld = true;
    // keysHeld covers keys that are still down; this drops the presses already waiting in the
    // buffer.
    clear_keybuf();
    // The cursor starts on the spawn, where a level maker looks first.
    for (int row = 0; row < draft.rows(); ++row)
        for (int col = 0; col < draft.cols(); ++col)
            if (palette.cellOf(draft.cellAt(col, row)).flag == MAPFLAG_SPAWN) {
                // The loops run to the end, so of several spawns the last one in reading order
                // wins, and with none the cursor keeps its starting place. In this body draft is
                // the parameter; followCursor() and edited() read the member copied from it.
                curCol = col;
                curRow = row;
            }
    followCursor();
    edited();
    offerKept();
}

EditorScreen::~EditorScreen()
{
    delete play;
    delete tiles;
}

void EditorScreen::setPointer(std::function<void(int, int, int&, int&)> mapping)
{
    toPicture = std::move(mapping);
    // Takes the wheel's present position as the starting point, so that turns made before now do
    // not step the palette. Until a mapping is set, takeMouse() does nothing.
    mouseWheel = mouse_z;
}

void EditorScreen::setSaveFolder(const std::string& folder)
{
    saveFolder = folder;
    // The folder adds places to keptPlaces(), so the search is made again. When a question is
    // already up it is left standing: answering a recovery runs offerKept() again, which then sees
    // the new places too.
    if (asking == Ask::NONE)
        offerKept();
}

// Where changes are kept on close, in order: beside the file, then in the
// player's levels folder.
std::vector<std::string> EditorScreen::keptPlaces() const
{
    // The names follow the current path, so after a save under another name they change with it.
    std::vector<std::string> bases = {path};
    if (!saveFolder.empty())
        bases.push_back(saveFolder + "/" + fileNameOf(path));
    // For "a/first.txt" and the folder "b" this gives a/first.txt.unsaved, a/first.txt.unsaved-2
    // up to -9, then the same nine names in b: 18 places at most, 9 without a folder.
    std::vector<std::string> places;
    for (const std::string& base : bases)
        for (int n = 1; n <= KEPT_NAMES; ++n)
            places.push_back(base + ".unsaved" + (n == 1 ? "" : "-" + std::to_string(n)));
    return places;
}

// The next file of kept changes not offered yet, with the time it was kept.
void EditorScreen::offerKept()
{
    offered.clear();
    for (const std::string& place : keptPlaces()) {
        struct stat seen;
        // A file already answered stays on disk, so without these two lists the same one would be
        // found and offered again at once.
        const bool done = std::find(leftAlone.begin(), leftAlone.end(), place) != leftAlone.end() ||
                          std::find(recovered.begin(), recovered.end(), place) != recovered.end();
        // lstat looks at a link itself and not at its target, so a link or a folder that bears
        // such a name is passed over.
        if (done || lstat(place.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode))
            continue;
        char when[32] = "";
        const time_t stamp = seen.st_mtime;
        struct tm local;
        if (localtime_r(&stamp, &local))
            strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        offered = place;
        offeredWhen = when;
        asking = Ask::RECOVER;
        say("Changes kept " + offeredWhen + " in " + place +
            ": Enter recovers them, Del discards them, "
            "Esc leaves them for later.");
        return;
    }
    // No file is left to offer. Only a recovery question is taken down here; any other question
    // stays up.
    if (asking == Ask::RECOVER)
        asking = Ask::NONE;
}

// Each answer deals with the offered file and then has offerKept() look for the next. The outcome
// is said only when no further file came up, because say() holds one message and would replace the
// new offer's.
void EditorScreen::recoverKey(int scancode)
{
    switch (scancode) {
    case KEY_ENTER:
    case KEY_ENTER_PAD: {
        std::string text;
        std::string error;
        if (readBounded(offered, LARGEST_LEVEL_SOURCE, "kept changes", text, error) != ReadOutcome::READ ||
            !draft.replaceText(text, error)) {
            // A file that cannot be read or is refused as a level stays on disk, but is set aside
            // so that it does not come up again in this editor.
            leftAlone.push_back(offered);
            offerKept();
            if (asking == Ask::NONE)
                say("Not recovered: " + error);
            return;
        }
        // The file is not removed yet: until the draft is saved it is the copy on disk of these
        // changes. saved() unlinks it, and keepUnsaved() may write over it.
        recovered.push_back(offered);
        // Copied first, because offerKept() clears offered or puts the next file's name in it.
        const std::string from = offered;
        offerKept();
        if (asking == Ask::NONE)
            say("Recovered the changes kept in " + from + ".");
        // The recovered level may be smaller than the one before; a move by nothing brings the
        // cursor back inside and scrolls the view to it.
        moveCursor(0, 0);
        edited();
        return;
    }
    case KEY_DEL:
        // The file goes into neither list, since once it is gone offerKept() cannot find it; one
        // that could not be removed is offered again.
        unlink(offered.c_str());
        offerKept();
        if (asking == Ask::NONE)
            say("Discarded.");
        return;
    case KEY_ESC:
        leftAlone.push_back(offered);
        offerKept();
        if (asking == Ask::NONE)
            say("The kept changes wait for the next time.");
        return;
    default: return;
    }
}

void EditorScreen::changedKey(int scancode)
{
    newPicture = true;
    switch (scancode) {
    case KEY_O: {
        asking = Ask::NONE;
        std::string error;
        // Saves without asking changedOnDisk() again: pressing O was the answer to that question.
        if (draft.save(path, error))
            saved();
        else
            say("Not saved: " + error);
        return;
    }
    case KEY_L: {
        LevelDraft fresh;
        std::string error;
        // The order matters: the changes must be kept on disk before the level is read, and the
        // draft is replaced only when both have worked. If keeping fails, open() is not tried and
        // error is still empty, which is how the message below picks its reason.
        if (!keepUnsaved() || !fresh.open(path, error)) {
            say(error.empty() ? "Not loaded: " + unsavedNote : "Not loaded: " + error);
            asking = Ask::NONE;
            return;
        }
        draft = fresh;
        asking = Ask::NONE;
        // Forgotten, not unlinked: keepUnsaved() may just have written the changes into one of
        // these files, and the next save would otherwise delete it.
        recovered.clear();
        moveCursor(0, 0);
        edited();
        // The note from keepUnsaved() is cut from "kept in" on, so its wording there and the
        // search here must agree.
        say("Loaded " + path + "; your changes are " + unsavedNote.substr(unsavedNote.find("kept in")) + ".");
        return;
    }
    case KEY_A: askSaveAs(); return;
    case KEY_ESC:
        asking = Ask::NONE;
        say("Not saved.");
        return;
    default: return;
    }
}

// A level saved: the changes recovered into it are kept no longer.
void EditorScreen::saved()
{
    for (const std::string& file : recovered)
        unlink(file.c_str());
    recovered.clear();
    // The message names path, so a caller that saves under a new name must set path first, as
    // saveAs() does.
    say("Saved " + path + ".");
}

void EditorScreen::setLevelCheck(LevelCheck* proof)
{
    check = proof;
    // Makes edited() run in full, though the draft has not changed: a revision other than 0 now
    // differs from checkedRevision, and revision 0 is never skipped there. The new check so gets
    // the present level at once.
    checkedRevision = 0;
    edited();
}

// A closing window cannot ask about unsaved changes: they are kept beside
// the file instead, never over it; where the file's folder takes nothing
// (a read-only one), in the player's levels folder.
void EditorScreen::close()
{
    leaving = true;
    if (draft.unsaved())
        keepUnsaved();
}

// The draft's text in the first free place of kept changes; the note says
// where, or why nowhere.
bool EditorScreen::keepUnsaved()
{
    // This reason stands only if every name is taken; an attempt to write that fails puts its own
    // reason in its place.
    std::string error = "no free name for them beside the file";
    for (const std::string& kept : keptPlaces()) {
        struct stat seen;
        // A file recovered into this draft may be written over, because the draft took over its
        // text. Any other file found under such a name holds changes nobody has answered for, and
        // is passed by.
        const bool ours = std::find(recovered.begin(), recovered.end(), kept) != recovered.end();
        if (!ours && lstat(kept.c_str(), &seen) == 0)
            continue;
        // A failed write goes on to the next name, so a folder that takes nothing is tried under
        // each free name before the player's folder has its turn.
        if (saveWhole(kept, draft.text(), error)) {
            unsavedNote = "the level's unsaved changes are kept in " + kept;
            return true;
        }
    }
    unsavedNote = "the level's unsaved changes are lost: " + error;
    return false;
}

void EditorScreen::focusLost()
{
    if (play)
        play->setPaused(true);
}

void EditorScreen::say(const std::string& text)
{
    message = text;
    newPicture = true;
}

// After every change: the compiler's faults again, and the live check told
// of the new level.
void EditorScreen::edited()
{
    newPicture = true;
    // Lets callers run this after any key: without a new revision it costs a redraw and no
    // compiling. Revision 0 is compiled each time, as checkedRevision can be 0 before anything was
    // compiled.
    if (checkedRevision == draft.revision() && draft.revision() != 0)
        return;
    checkedRevision = draft.revision();
    LevelGrid grid;
    const bool sound = compileLevelSource(draft.text(), grid, errors);
    // A level with faults is submitted too, as an empty map under its own revision, so that the
    // check hears of the change and does not go on with the level before it.
    if (check)
        check->submit(draft.revision(), sound ? encodeMap(grid) : std::vector<unsigned char>());
}

void EditorScreen::tick()
{
    // During a test-play the check's news is left untaken; it is asked for again on the first tick
    // after the play ends.
    if (play) {
        playFrame();
        return;
    }
    if (check && check->takeNews())
        newPicture = true;
}

void EditorScreen::input()
{
    if (play) {
        // Read from the live key table, not from the key buffer, since the play reads held keys.
        // stopPlay() sets play to null, so nothing below may use it.
        if (key[KEY_ESC]) {
            stopPlay("Back from test-play.");
            return;
        }
        // A route feeds its own input frames from playFrame(); a call here as well would slip
        // extra frames between them and the cat would leave the route.
        if (!routeShown)
            play->userInput();
        if (play->getGameState() == WS_QUIT)
            stopPlay("Back from test-play.");
        return;
    }
    takeKeys();
    takeMouse();
    // Mouse painting changes the draft without calling edited(), so this catches it, once for all
    // the cells of one input frame.
    if (draft.revision() != checkedRevision)
        edited();
}

void EditorScreen::takeKeys()
{
    // Keys held from the test-play (Esc, an arrow) act in the editor only
    // once they have been let go.
    if (keysHeld) {
        bool anyDown = false;
        // Modifier keys come from KEY_MODIFIERS on and are left out, so that a Shift or Ctrl still
        // held does not keep the editor deaf.
        for (int k = 1; k < KEY_MAX; ++k)
            anyDown = anyDown || (key[k] && k < KEY_MODIFIERS);
        clear_keybuf();
        if (anyDown)
            return;
        keysHeld = false;
    }
    while (keypressed()) {
        const int pressed = readkey();
        // Allegro's readkey() gives the scancode in the high byte and the character in the low
        // one. key_shifts is the state of the modifiers as the key is taken out.
        press(pressed >> 8, key_shifts, pressed & 0xff);
        // The keys still in the buffer were meant for the play or for nobody; stopPlay() clears
        // them before the editor reads again.
        if (play || leaving)
            break;
    }
}

// The order of the tests decides who gets a key: an open question first, then the help board, the
// legend, the Ctrl keys and last the plain ones. A new mode must be placed with that in mind, for
// each of these returns before the next sees the key.
void EditorScreen::press(int scancode, int shifts, int character)
{
    const bool ctrl = (shifts & KB_CTRL_FLAG) != 0;
    const bool shift = (shifts & KB_SHIFT_FLAG) != 0;
    const bool alt = (shifts & KB_ALT_FLAG) != 0;
    if (asking == Ask::SAVE_AS) {
        // With Ctrl or Alt down the character is passed as 0, which saveAsKey() does not type;
        // Enter, Esc and Backspace still work by their scancodes.
        saveAsKey(scancode, ctrl || alt ? 0 : character);
        return;
    }
    if (asking == Ask::RECOVER) {
        recoverKey(scancode);
        return;
    }
    if (asking == Ask::CHANGED) {
        changedKey(scancode);
        return;
    }
    // The two presses of Esc that leave with unsaved changes must follow each other: any other key
    // that gets here takes the first one back.
    if (scancode != KEY_ESC)
        leaveAsked = false;
    if (helpShown && scancode != KEY_F1 && scancode != KEY_ESC)
        return;
    if (legendShown) {
        legendKey(scancode, shift);
        return;
    }

    if (ctrl) {
        GridEdge edge;
        bool isEdge = true;
        switch (scancode) {
        case KEY_UP: edge = GridEdge::TOP; break;
        case KEY_DOWN: edge = GridEdge::BOTTOM; break;
        case KEY_LEFT: edge = GridEdge::LEFT; break;
        case KEY_RIGHT: edge = GridEdge::RIGHT; break;
        default:
            // The edge is set only so that the variable has a value; isEdge keeps it from being
            // used.
            isEdge = false;
            edge = GridEdge::TOP;
            break;
        }
        if (isEdge) {
            const bool grows = !shift;
            const bool changed = grows ? draft.addLine(edge) : draft.removeLine(edge);
            // A line added or removed at the top or left shifts all cells by one, so the cursor
            // shifts along and stays on its cell: on row 4, a row added at the top puts it on row
            // 5. At the bottom and right nothing shifts.
            if (!changed)
                say(grows ? "The map is as large as a map can be." : "The last row or column stays.");
            else if (grows && edge == GridEdge::TOP)
                ++curRow;
            else if (grows && edge == GridEdge::LEFT)
                ++curCol;
            else if (!grows && edge == GridEdge::TOP && curRow > 0)
                --curRow;
            else if (!grows && edge == GridEdge::LEFT && curCol > 0)
                --curCol;
            // Removing a line at the bottom or right can leave the cursor outside, so it is
            // clamped.
            moveCursor(0, 0);
            edited();
            return;
        }
        switch (scancode) {
        case KEY_Z:
            if (!(shift ? draft.redo() : draft.undo()))
                say(shift ? "Nothing to redo." : "Nothing to undo.");
            // A step of undo or redo may change the size of the map under the cursor.
            moveCursor(0, 0);
            break;
        case KEY_Y:
            if (!draft.redo())
                say("Nothing to redo.");
            moveCursor(0, 0);
            break;
        case KEY_S:
            if (shift)
                askSaveAs();
            else
                saveDraft();
            break;
        default: break;
        }
        // Also reached by Ctrl with an unknown key, which therefore does not fall through to the
        // plain meaning of that key below.
        edited();
        return;
    }

    switch (scancode) {
    case KEY_ESC:
        if (helpShown)
            helpShown = false;
        else
            askToLeave();
        break;
    case KEY_F1: helpShown = !helpShown; break;
    case KEY_L: legendShown = true; break;
    case KEY_LEFT: moveCursor(-1, 0); break;
    case KEY_RIGHT: moveCursor(1, 0); break;
    case KEY_UP: moveCursor(0, -1); break;
    case KEY_DOWN: moveCursor(0, 1); break;
    case KEY_SPACE: draft.place(curCol, curRow, chosenCell()); break;
    case KEY_DEL:
    case KEY_BACKSPACE: draft.erase(curCol, curRow); break;
    case KEY_TAB: stepPalette(shift ? -1 : 1); break;
    case KEY_PGDN: stepPalette(1); break;
    case KEY_PGUP: stepPalette(-1); break;
    case KEY_P: {
        // The palette answers with a negative index for a character it does not know; the chosen
        // cell then stays as it was.
        const int index = palette.indexOf(draft.cellAt(curCol, curRow));
        if (index >= 0)
            chosen = index;
        else
            say("That cell is in no legend.");
        break;
    }
    case KEY_1: item = ITEM_SHOVEL; break;
    case KEY_2: item = ITEM_ROCKETLAUNCHER; break;
    case KEY_3: item = ITEM_HOOK; break;
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        // Alt+Enter is the window's fullscreen key.
        if (!alt)
            startPlay(shift);
        break;
    case KEY_T: showRoute(true); break;
    case KEY_R: showRoute(false); break;
    default: return;
    }
    // Most of these keys change no cell; edited() then only asks for a new picture.
    edited();
}

void EditorScreen::takeMouse()
{
    if (!toPicture)
        return;
    int x = 0, y = 0;
    toPicture(mouse_x, mouse_y, x, y);
    const int buttons = mouse_b;
    const int wheel = mouse_z;
    if (wheel != mouseWheel) {
        // A wheel count that has grown by 1 gives a step of -1, towards the start of the palette.
        stepPalette(mouseWheel - wheel);
        mouseWheel = wheel;
    }
    // True just in the frame a button goes down with neither held before. A drag therefore cannot
    // choose from the strip as it passes over it, nor start painting when it enters the map from
    // outside.
    const bool pressedNow = (buttons & 3) != 0 && (mouseButtons & 3) == 0;
    if (y >= STRIP_Y && y < STRIP_Y + STRIP_H && pressedNow) {
        // A slot is a tile and the gap to its right, so a click in that gap chooses the tile on
        // its left. The index then counts from the first cell drawPalette() shows.
        const int slot = (x - STRIP_TILE_GAP) / (CELL + STRIP_TILE_GAP);
        const int index = firstShown() + slot;
        if (slot >= 0 && slot < STRIP_TILES && index >= 0 && index < palette.size()) {
            chosen = index;
            newPicture = true;
        }
    }
    const bool inView = x >= 0 && x < PICTURE_W && y >= 0 && y < VIEW_H;
    // The sign is tested before dividing because integer division rounds towards zero: a point one
    // pixel left of the map would otherwise give column 0.
    const int col = x - originX() >= 0 ? (x - originX()) / CELL : -1;
    const int row = y - originY() >= 0 ? (y - originY()) / CELL : -1;
    // A stroke has to begin on a cell of the map. From there beginStroke() and endStroke() bracket
    // all the cells the drag touches.
    if ((buttons & 3) != 0 && !stroke && pressedNow && inView && draft.inside(col, row)) {
        stroke = true;
        draft.beginStroke();
    }
    // Leaving the map with the button down only pauses the stroke; it goes on where the pointer
    // comes back in. With both buttons down the left one wins.
    if (stroke && (buttons & 3) != 0 && inView && draft.inside(col, row)) {
        if (buttons & 1)
            draft.place(col, row, chosenCell());
        else
            draft.erase(col, row);
        if (col != curCol || row != curRow) {
            curCol = col;
            curRow = row;
            newPicture = true;
        }
    }
    // Tested without regard to where the pointer is, so that a button let go outside the map ends
    // the stroke as well.
    if (stroke && (buttons & 3) == 0) {
        stroke = false;
        draft.endStroke();
    }
    mouseButtons = buttons;
}

// With the legend board up the arrows and Tab walk the palette, column by
// column as the board shows it; L, Esc, Enter or Space put it away.
void EditorScreen::legendKey(int scancode, bool shift)
{
    switch (scancode) {
    case KEY_UP: stepPalette(-1); break;
    case KEY_DOWN: stepPalette(1); break;
    // One column to the side is LEGEND_ROWS cells away in the palette. Past either end the step
    // wraps around, as stepPalette() does it.
    case KEY_LEFT: stepPalette(-LEGEND_ROWS); break;
    case KEY_RIGHT: stepPalette(LEGEND_ROWS); break;
    case KEY_TAB: stepPalette(shift ? -1 : 1); break;
    case KEY_L:
    case KEY_ESC:
    case KEY_ENTER:
    case KEY_ENTER_PAD:
    case KEY_SPACE: legendShown = false; break;
    default: return;
    }
    newPicture = true;
}

void EditorScreen::moveCursor(int dCol, int dRow)
{
    // Also called with 0, 0 to bring the cursor back inside after the level may have changed size.
    // The lower bound is applied last, so the result is never below 0.
    curCol = std::max(0, std::min(draft.cols() - 1, curCol + dCol));
    curRow = std::max(0, std::min(draft.rows() - 1, curRow + dRow));
    followCursor();
    newPicture = true;
}

// The view scrolls a cell at a time so that the cursor stays a cell away
// from its edges where the level goes on.
void EditorScreen::followCursor()
{
    const int across = PICTURE_W / CELL;
    const int down = VIEW_H / CELL;
    // With 10 cells shown of 30 and first at 0, a cursor on 9 gives 9 + 1 >= 10, so first becomes
    // 9 + 2 - 10 = 1 and cell 10 comes into sight beyond it. On the last cell, 29, first would be
    // 21 and is clamped to 20, so there the cursor may touch the edge.
    auto follow = [](int cursor, int& first, int shown, int total) {
        if (total <= shown) {
            first = 0;
            return;
        }
        if (cursor - 1 < first)
            first = cursor - 1;
        if (cursor + 1 >= first + shown)
            first = cursor + 2 - shown;
        first = std::max(0, std::min(total - shown, first));
    };
    follow(curCol, scrollCol, across, draft.cols());
    follow(curRow, scrollRow, down, draft.rows());
}

void EditorScreen::stepPalette(int step)
{
    // The second addition is for negative steps, whose remainder in C++ is negative: with 40
    // cells, from 2 by -13, -11 % 40 is -11, plus 40 is 29. The palette must hold at least one
    // cell.
    chosen = ((chosen + step) % palette.size() + palette.size()) % palette.size();
    newPicture = true;
}

// A save that fails asks for another name at once: the changes can go
// somewhere else.
void EditorScreen::saveDraft()
{
    // Asked before anything is written; the answer is taken up by changedKey().
    if (draft.changedOnDisk(path)) {
        asking = Ask::CHANGED;
        say(path +
            " was changed on disk since it was read: O saves over it, L loads it (your changes are kept "
            "beside it), A saves as another name, Esc goes back.");
        return;
    }
    std::string error;
    if (draft.save(path, error)) {
        saved();
        return;
    }
    // askSaveAs() puts up a message of its own, so the reason for the failure has to be said after
    // it.
    askSaveAs();
    say("Not saved: " + error + " Type another name.");
}

// The name offered is the file's name in the player's levels folder.
void EditorScreen::askSaveAs()
{
    asking = Ask::SAVE_AS;
    typed = saveFolder.empty() ? path : saveFolder + "/" + fileNameOf(path);
    overwriteAsked = false;
    say("Save as: type a name, Enter saves, Esc goes back.");
}

void EditorScreen::saveAsKey(int scancode, int character)
{
    newPicture = true;
    switch (scancode) {
    case KEY_ESC:
        asking = Ask::NONE;
        say("Not saved.");
        return;
    case KEY_ENTER:
    case KEY_ENTER_PAD: saveAs(); return;
    case KEY_BACKSPACE:
        if (!typed.empty())
            typed.pop_back();
        break;
    default:
        // Printable ASCII only. The 0 that press() passes for Ctrl and Alt ends here too, and a
        // key that types nothing leaves a pending overwrite question standing.
        if (character < ' ' || character > '~' || typed.size() >= LONGEST_NAME)
            return;
        typed.push_back(static_cast<char>(character));
        break;
    }
    // The second Enter counts for the name it was asked about; once the name is altered the
    // question must be put again.
    overwriteAsked = false;
}

// Another file that is there already is saved over only when Enter is
// pressed again.
void EditorScreen::saveAs()
{
    if (typed.empty()) {
        say("Type a name first.");
        return;
    }
    struct stat seen;
    // The level's own path needs no second Enter. lstat also finds a link that leads nowhere, so
    // such a name counts as taken.
    if (typed != path && !overwriteAsked && lstat(typed.c_str(), &seen) == 0) {
        overwriteAsked = true;
        say(typed + " is there already: Enter again saves over it, Esc goes back.");
        return;
    }
    std::string error;
    if (!draft.save(typed, error)) {
        // After a failed save the next Enter asks again about a file that is there, and the name
        // stays open for typing.
        overwriteAsked = false;
        say("Not saved: " + error);
        return;
    }
    path = typed;
    asking = Ask::NONE;
    saved();
}

void EditorScreen::askToLeave()
{
    if (!draft.unsaved() || leaveAsked) {
        leaving = true;
        return;
    }
    leaveAsked = true;
    say("Unsaved changes: Esc again leaves without saving them, Ctrl+S saves.");
}

int EditorScreen::originX() const
{
    const int width = draft.cols() * CELL;
    // A narrower level is centred. Otherwise the origin lies scrollCol cells to the left of the
    // picture; for a level exactly as wide, scrollCol is 0 and so is the origin. takeMouse() and
    // the drawing both go by this, which keeps clicks on the cells seen.
    return width < PICTURE_W ? (PICTURE_W - width) / 2 : -scrollCol * CELL;
}

int EditorScreen::originY() const
{
    const int height = draft.rows() * CELL;
    return height < VIEW_H ? (VIEW_H - height) / 2 : -scrollRow * CELL;
}

// ---- test-play -------------------------------------------------------------

void EditorScreen::startPlay(bool fromCursor)
{
    LevelGrid grid;
    std::vector<LevelError> faults;
    // Compiled afresh into a list of its own, so errors, which the marks are drawn from, stays
    // untouched.
    if (!compileLevelSource(draft.text(), grid, faults)) {
        say("Mend the level's faults before playing it: " + faults.front().message);
        return;
    }
    // The cursor cell becomes the cat's place below, so its solid layer must be empty.
    if (fromCursor && grid.at(LAYER_SOLID, curCol, curRow) != EMPTY_TILE) {
        say("The cat cannot start inside solid ground.");
        return;
    }
    try {
        play = new World(&images, &silence, buffer, false);
    } catch (...) {
        play = nullptr;
        say("The level could not be played.");
        return;
    }
    play->setControls(controls);
    // The level stands where the editor draws it.
    play->setCentreSmallLevels(true);
    // The World gets the compiled map and the item before its states are stepped, and whether a
    // level came of it shows in getLevel() afterwards.
    play->setOwnLevels({encodeMap(grid)});
    play->setItemChoice(item);
    play->setGameState(WS_START);
    play->setGameState(WS_NEXT_LEVEL);
    play->setGameState(WS_PLAYING);
    if (!play->getLevel()) {
        stopPlay("The level could not be played.");
        return;
    }
    if (fromCursor) {
        play->getCat()->setPosition(curCol * CELL, curRow * CELL);
        Viewport* view = play->getLevel()->getViewport();
        // Puts the starting cell near the middle of the picture. Only the low side is clamped
        // here, at 0, for a cell less than half a picture from the top or left.
        view->setViewXY(std::max(0, curCol * CELL - PICTURE_W / 2), std::max(0, curRow * CELL - PICTURE_H / 2));
    }
    playTicks = 0;
    // Every play starts as a plain one. showRoute() must therefore set its route and message after
    // this has run.
    route.clear();
    routeShown = false;
    message.clear();
}

bool EditorScreen::playHasNewPicture() const
{
    // Needs a play: call it only while one is running.
    return play->hasNewPicture();
}

void EditorScreen::playFrame()
{
    if (routeShown) {
        // The input frames of the route a tick: the keys the proof found,
        // played as a player would play them.
        for (int f = 0; f < routeKeysPerTick; ++f) {
            // Past the end of the route the frames are empty, with no button down, which lets the
            // level run on for a while after the last keys.
            const std::string keys = routeAt < route.size() ? route[routeAt] : "";
            ++routeAt;
            unsigned mask = 0;
            for (char c : keys) {
                // Each letter of a frame is one button held: "RS" sets the bits of BUTTON_RIGHT
                // and BUTTON_JUMP. Other letters are ignored.
                const int button = c == 'L'   ? BUTTON_LEFT
                                   : c == 'R' ? BUTTON_RIGHT
                                   : c == 'U' ? BUTTON_UP
                                   : c == 'S' ? BUTTON_JUMP
                                   : c == 'C' ? BUTTON_ITEM
                                              : -1;
                if (button >= 0)
                    mask |= 1u << button;
            }
            // Set before userInput(), which is to see this frame's buttons and not those of the
            // frame before.
            controls->playBack(true, mask);
            play->userInput();
        }
    }
    play->animate();
    ++playTicks;
    Cat* cat = play->getCat();
    // Deaths in test-play cost nothing.
    if (cat->getLives() < 3)
        cat->setLives(3);
    // The states that follow a finished level count as reaching the exit. This is tested before
    // the route's end, and the else matters, for stopPlay() has deleted the play by then.
    const WORLD_STATE state = play->getGameState();
    if (state == WS_PRELEVEL || state == WS_YOU_WIN || state == WS_NEXT_LEVEL)
        stopPlay("Reached the exit in " + seconds(playTicks) + ".");
    else if (routeShown && routeAt >= route.size() + ROUTE_AFTER_TICKS * routeKeysPerTick)
        stopPlay(routeEnd);
}

void EditorScreen::stopPlay(const std::string& why)
{
    // Gives the controls back to the player; it has to happen while routeShown still tells that a
    // route was playing.
    if (routeShown)
        controls->playBack(false);
    delete play;
    play = nullptr;
    routeShown = false;
    // The Esc that ended the play is most likely still down, and would otherwise be read by the
    // editor as a wish to leave.
    keysHeld = true;
    clear_keybuf();
    say(why);
}

void EditorScreen::showRoute(bool trap)
{
    if (!check) {
        say("The live check is off.");
        return;
    }
    CheckReport report;
    // The report is asked for by the draft's present revision, so the keys found belong to the
    // level that startPlay() is about to compile, not to an earlier state of it.
    if (!check->reportFor(draft.revision(), report) || !report.items[item].finished) {
        say(std::string("The check of the ") + itemName(item) + " has not finished yet.");
        return;
    }
    const ItemCheck& found = report.items[item];
    if (found.gaveUp) {
        say(std::string(itemName(item)) + ": " + found.gaveUpWhy);
        return;
    }
    const std::vector<std::string>& keys = trap ? found.trapKeys : found.routeKeys;
    // A negative routeTicks means that no route was found.
    if ((trap && !found.trapped) || (!trap && found.routeTicks < 0)) {
        say(trap ? std::string("No trap with the ") + itemName(item) + "."
                 : std::string("No route to the exit with the ") + itemName(item) + ".");
        return;
    }
    // startPlay() clears the route and the message, hence the order: first the play, then the
    // keys. keys refers into the local report, which the start does not touch.
    startPlay(false);
    if (!play)
        return;
    route = keys;
    routeAt = 0;
    routeKeysPerTick = trap ? found.trapKeysPerTick : found.keysPerTick;
    routeShown = true;
    routeEnd = trap ? "Trapped: " + found.trapWhere : "The route ends.";
    say(trap ? "The keys into the trap." : "The shortest route.");
}

// ---- drawing ---------------------------------------------------------------

void EditorScreen::draw(BITMAP* target)
{
    if (play) {
        play->render();
        textprintf_ex(target, font, TEXT_X, PICTURE_H - STATUS_LINE_H, makecol(255, 255, 255), makecol(0, 0, 0),
                      "%s  Esc: back to the editor",
                      routeShown ? message.c_str() : (std::string("TEST PLAY with the ") + itemName(item)).c_str());
        return;
    }
    // Painted from back to front: drawPalette() blacks out everything below the level, so the
    // status has to follow it, and a question comes last so that it lies over the help or the
    // legend.
    drawLevel(target);
    drawMarks(target);
    drawPalette(target);
    drawStatus(target);
    if (helpShown)
        drawHelp(target);
    else if (legendShown)
        drawLegend(target);
    if (asking != Ask::NONE)
        drawAsk(target);
    newPicture = false;
}

void EditorScreen::drawCell(BITMAP* target, char character, int x, int y)
{
    const LevelCell cell = palette.cellOf(character);
    // The background covers what lies behind it, as in play; the solid and
    // front tiles let the sheet's mask colour show through.
    tiles->render_tile(cell.bg, target, x, y, false);
    tiles->render_tile(cell.solid, target, x, y, true);
    tiles->render_tile(cell.fg, target, x, y, true);
    if (cell.flag == MAPFLAG_SPAWN) {
        // The spawn has no tile of its own: a cat's head.
        const int ink = makecol(40, 40, 40);
        circlefill(target, x + 16, y + 18, 9, makecol(245, 160, 60));
        triangle(target, x + 8, y + 13, x + 10, y + 3, x + 15, y + 10, makecol(245, 160, 60));
        triangle(target, x + 24, y + 13, x + 22, y + 3, x + 17, y + 10, makecol(245, 160, 60));
        putpixel(target, x + 12, y + 16, ink);
        putpixel(target, x + 20, y + 16, ink);
    }
    // A character outside the palette is still drawn, marked so that it can be found; the -1
    // leaves the background of the text clear.
    if (palette.indexOf(character) < 0)
        textout_centre_ex(target, font, "?", x + 16, y + 12, faultColour(), -1);
}

void EditorScreen::drawLevel(BITMAP* target)
{
    // Keeps cells cut by the lower edge from spilling onto the strip. The clip is set back to the
    // whole bitmap at the end, as the later drawing counts on it.
    set_clip_rect(target, 0, 0, PICTURE_W - 1, VIEW_H - 1);
    clear_to_color(target, outsideColour());
    const int ox = originX();
    const int oy = originY();
    // rectfill includes its last column and row, hence the - 1 on both far edges.
    rectfill(target, std::max(0, ox), std::max(0, oy), std::min(PICTURE_W, ox + draft.cols() * CELL) - 1,
             std::min(VIEW_H, oy + draft.rows() * CELL) - 1, skyColour());
    // Cells scrolled out on the left and top are skipped: a scrollCol of 3 gives ox = -3 * CELL
    // and firstCol 3. For a centred level ox is positive and the result is 0.
    const int firstCol = std::max(0, -ox / CELL);
    const int firstRow = std::max(0, -oy / CELL);
    for (int row = firstRow; row < draft.rows() && oy + row * CELL < VIEW_H; ++row)
        for (int col = firstCol; col < draft.cols() && ox + col * CELL < PICTURE_W; ++col)
            drawCell(target, draft.cellAt(col, row), ox + col * CELL, oy + row * CELL);
    set_clip_rect(target, 0, 0, target->w - 1, target->h - 1);
}

// The rules broken, on their cells; then the cursor over all.
void EditorScreen::drawMarks(BITMAP* target)
{
    set_clip_rect(target, 0, 0, PICTURE_W - 1, VIEW_H - 1);
    const int ox = originX();
    const int oy = originY();
    for (const LevelError& e : errors) {
        // A fault without a row belongs to no cell and shows only in the message line.
        if (e.cellRow < 0)
            continue;
        const int y = oy + e.cellRow * CELL;
        if (e.cellCol < 0) {
            // A whole row: its left end.
            rectfill(target, ox, y, ox + 3, y + CELL - 1, faultColour());
            continue;
        }
        const int x = ox + e.cellCol * CELL;
        rect(target, x, y, x + CELL - 1, y + CELL - 1, faultColour());
        rect(target, x + 1, y + 1, x + CELL - 2, y + CELL - 2, faultColour());
        line(target, x + 4, y + 4, x + CELL - 5, y + CELL - 5, faultColour());
        line(target, x + CELL - 5, y + 4, x + 4, y + CELL - 5, faultColour());
    }
    const int x = ox + curCol * CELL;
    const int y = oy + curRow * CELL;
    rect(target, x, y, x + CELL - 1, y + CELL - 1, cursorColour());
    rect(target, x + 1, y + 1, x + CELL - 2, y + CELL - 2, makecol(0, 0, 0));
    set_clip_rect(target, 0, 0, target->w - 1, target->h - 1);
}

// The strip shows the chosen cell in its middle, or as near as the ends of
// the palette let it.
int EditorScreen::firstShown() const
{
    // Of 40 cells with number 20 chosen, the strip starts at 20 - 6 = 14; with 38 chosen, 32 is
    // cut to 40 - 13 = 27. With fewer than 13 cells the inner value is negative and the outer
    // bound makes it 0.
    return std::max(0, std::min(chosen - STRIP_TILES / 2, palette.size() - STRIP_TILES));
}

void EditorScreen::drawPalette(BITMAP* target)
{
    rectfill(target, 0, STRIP_Y, PICTURE_W - 1, PICTURE_H - 1, makecol(0, 0, 0));
    for (int slot = 0; slot < STRIP_TILES; ++slot) {
        const int index = firstShown() + slot;
        if (index < 0 || index >= palette.size())
            continue;
        const int x = STRIP_TILE_GAP + slot * (CELL + STRIP_TILE_GAP);
        const int y = STRIP_Y + (STRIP_H - CELL) / 2;
        rectfill(target, x, y, x + CELL - 1, y + CELL - 1, skyColour());
        drawCell(target, palette.at(index).character, x, y);
        if (index == chosen) {
            // The frame reaches 2 pixels beyond the tile, half of STRIP_TILE_GAP, so it does not
            // touch the neighbours.
            rect(target, x - 2, y - 2, x + CELL + 1, y + CELL + 1, cursorColour());
            rect(target, x - 1, y - 1, x + CELL, y + CELL, cursorColour());
        }
    }
}

std::string EditorScreen::statusLine() const
{
    const PaletteEntry& entry = palette.at(chosen);
    TextWriter out;
    // Column and row count from 0: the last cell of a 20x15 map reads "19,14 of 20x15".
    out << "'" << entry.character << "' " << entry.name << " | " << curCol << "," << curRow << " of " << draft.cols()
        << "x" << draft.rows() << " | " << itemName(item) << (draft.unsaved() ? " | unsaved" : "");
    return out.str();
}

// A message of the last action first; else the fault under the cursor, or
// the first fault; else what the live check knows.
std::string EditorScreen::messageLine() const
{
    if (!message.empty())
        return message;
    for (const LevelError& e : errors)
        if (e.cellCol == curCol && e.cellRow == curRow)
            return e.message;
    if (!errors.empty()) {
        TextWriter out;
        out << errors.size() << (errors.size() == 1 ? " fault: " : " faults, the first: ") << errors.front().message;
        return out.str();
    }
    if (!check)
        return "No faults. F1: the editor's keys.";
    CheckReport report;
    // No report for this very revision yet, as after each change until the check has something to
    // tell.
    if (!check->reportFor(draft.revision(), report))
        return "Checking the level...";
    return describeCheck(report);
}

std::vector<std::string> EditorScreen::wrapText(const std::string& text, FONT* font, int width)
{
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](const std::string& s) { return text_length(font, s.c_str()) <= width; };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        const std::string joined = line.empty() ? word : line + " " + word;
        // If eight characters fit, "place the cell" breaks into "place" and "the cell": "place
        // the" has nine. The word that did not fit then starts the next line through the loop
        // below.
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        // A word wider than a line goes on in the next.
        for (char c : word) {
            // At a width of four characters "abcdefghij" becomes "abcd", "efgh" and "ij". A
            // character too wide on its own is still taken onto an empty line, so no text is lost.
            if (!fits(line + c) && !line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            line += c;
        }
    }
    // An empty text gives one empty line; callers can count on at least one.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

// The status line, and the message under it: a long one wraps, the lines
// above it over the palette strip.
void EditorScreen::drawStatus(BITMAP* target)
{
    const int white = makecol(255, 255, 255);
    const int grey = makecol(200, 200, 200);
    std::vector<std::string> lines = wrapText(messageLine(), font, PICTURE_W - 2 * TEXT_X);
    if (lines.size() > static_cast<std::size_t>(MOST_MESSAGE_LINES)) {
        // Of ten lines, numbers 3 to 7 go and "..." takes their place: three from the start, the
        // dots and the last two make six. The end is kept since messages tend to put the reason or
        // the answers there.
        lines.erase(lines.begin() + MOST_MESSAGE_LINES / 2, lines.end() - (MOST_MESSAGE_LINES + 1) / 2 + 1);
        lines.insert(lines.begin() + MOST_MESSAGE_LINES / 2, "...");
    }
    const int count = static_cast<int>(lines.size());
    // The block grows upward from the bottom of the picture: one message line starts it 22 pixels
    // up, six start it 77 up, over the strip, which is why it then needs a black ground of its
    // own.
    const int top = PICTURE_H - (1 + count) * STATUS_LINE_H;
    if (count > 1)
        rectfill(target, 0, top - 2, PICTURE_W - 1, PICTURE_H - 1, makecol(0, 0, 0));
    textout_ex(target, font, statusLine().c_str(), TEXT_X, top, white, -1);
    for (int i = 0; i < count; ++i)
        textout_ex(target, font, lines[i].c_str(), TEXT_X, top + (1 + i) * STATUS_LINE_H,
                   errors.empty() ? grey : faultColour(), -1);
}

// A question over the level, in the help board's colours: its title, what
// it is about (wrapped), its answers.
void EditorScreen::drawQuestion(BITMAP* target, const std::string& title, const std::string& about,
                                const std::string& answers)
{
    const int left = 24;
    const int right = PICTURE_W - 25;
    const int top = 72;
    const std::vector<std::string> lines = wrapText(about, font, right - left - 16);
    // The board grows with the text: two lines give 72 + 54 + 22 = 148, with the answers at 127.
    const int bottom = top + 54 + static_cast<int>(lines.size()) * STATUS_LINE_H;
    rectfill(target, left, top, right, bottom, makecol(0, 0, 0));
    rect(target, left, top, right, bottom, cursorColour());
    textout_ex(target, font, title.c_str(), left + 8, top + 8, cursorColour(), -1);
    int y = top + 24;
    for (const std::string& line : lines) {
        textout_ex(target, font, line.c_str(), left + 8, y, makecol(255, 255, 255), -1);
        y += STATUS_LINE_H;
    }
    textout_ex(target, font, answers.c_str(), left + 8, y + 9, makecol(200, 200, 200), -1);
}

// The question over the level, in the help board's colours: the typed name
// in its field, its end in sight when it is longer than the field.
void EditorScreen::drawAsk(BITMAP* target)
{
    if (asking == Ask::RECOVER) {
        drawQuestion(target, "Unsaved changes kept " + offeredWhen, offered,
                     "Enter: recover   Del: discard   Esc: later");
        return;
    }
    if (asking == Ask::CHANGED) {
        drawQuestion(target, "Changed on disk since it was read", path,
                     "O: save over it  L: load it  A: save as  Esc: back");
        return;
    }
    const int left = 24;
    const int right = PICTURE_W - 25;
    const int top = 88;
    const int fieldY = top + 24;
    const int bottom = fieldY + 34;
    rectfill(target, left, top, right, bottom, makecol(0, 0, 0));
    rect(target, left, top, right, bottom, cursorColour());
    textout_ex(target, font, "Save as", left + 8, top + 8, cursorColour(), -1);
    const int fieldW = right - left - 16;
    rectfill(target, left + 6, fieldY - 3, right - 6, fieldY + STATUS_LINE_H, makecol(36, 36, 44));
    std::string shown = typed + "_";
    // Each turn takes four characters off the front and puts three dots there, so the text gets
    // one shorter: "abcdefgh_" becomes "...efgh_", then "...fgh_". The size test ends the loop
    // should even that not fit.
    while (text_length(font, shown.c_str()) > fieldW - 4 && shown.size() > 4)
        shown = "..." + shown.substr(4);
    textout_ex(target, font, shown.c_str(), left + 8, fieldY, makecol(255, 255, 255), -1);
    textout_ex(target, font, "Enter: save   Esc: back", left + 8, fieldY + 20, makecol(200, 200, 200), -1);
}

// Every cell of the palette as its tile, half size, with its name: a page
// of LEGEND_ROWS rows in LEGEND_COLUMNS columns, the page of the chosen one.
void EditorScreen::drawLegend(BITMAP* target)
{
    const int perPage = LEGEND_ROWS * LEGEND_COLUMNS;
    // With number 50 chosen, 50 / 39 * 39 = 39 is the first cell of the page, and 50 stands in its
    // first column at row 11.
    const int first = chosen / perPage * perPage;
    const int columnW = PICTURE_W / LEGEND_COLUMNS;
    const int rowH = VIEW_H / LEGEND_ROWS;
    rectfill(target, 0, 0, PICTURE_W - 1, VIEW_H - 1, makecol(0, 0, 0));
    // drawCell() draws at full size, so each cell is painted here and then shrunk onto the board.
    // If the bitmap cannot be made, the names are listed without pictures.
    BITMAP* tile = create_bitmap(CELL, CELL);
    for (int i = first; i < palette.size() && i < first + perPage; ++i) {
        const int x = 2 + (i - first) / LEGEND_ROWS * columnW;
        const int y = 1 + (i - first) % LEGEND_ROWS * rowH;
        const int half = CELL / 2;
        if (tile) {
            clear_to_color(tile, skyColour());
            drawCell(tile, palette.at(i).character, 0, 0);
            stretch_blit(tile, target, 0, 0, CELL, CELL, x, y, half, half);
        }
        const std::string name = std::string(1, palette.at(i).character) + " " + palette.at(i).name;
        // A long name stops short of the next column.
        set_clip_rect(target, x, y, x + columnW - 4, y + rowH - 1);
        textout_ex(target, font, name.c_str(), x + half + 4, y + (half - text_height(font)) / 2,
                   i == chosen ? cursorColour() : makecol(255, 255, 255), -1);
        // Lifted before the frame is drawn, because the frame starts one pixel outside the cell's
        // own area.
        set_clip_rect(target, 0, 0, target->w - 1, target->h - 1);
        if (i == chosen)
            rect(target, x - 1, y - 1, x + half, y + half, cursorColour());
    }
    if (tile)
        destroy_bitmap(tile);
    set_clip_rect(target, 0, 0, target->w - 1, target->h - 1);
}

void EditorScreen::drawHelp(BITMAP* target)
{
    // Counted from the table, so a line added to HELP_LINES makes the board deeper by itself: 21
    // lines take 16 + 21 * 11 = 247 pixels.
    const int lines = static_cast<int>(sizeof HELP_LINES / sizeof HELP_LINES[0]);
    const int top = 8;
    rectfill(target, 8, top, PICTURE_W - 9, top + 16 + lines * STATUS_LINE_H, makecol(0, 0, 0));
    rect(target, 8, top, PICTURE_W - 9, top + 16 + lines * STATUS_LINE_H, cursorColour());
    for (int i = 0; i < lines; ++i) {
        const int y = top + 8 + i * STATUS_LINE_H;
        textout_ex(target, font, HELP_LINES[i][0], 16, y, cursorColour(), -1);
        textout_ex(target, font, HELP_LINES[i][1], 16 + HELP_KEYS_W, y, makecol(255, 255, 255), -1);
    }
}
