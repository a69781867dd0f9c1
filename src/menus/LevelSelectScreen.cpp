/*
 * Shows one set of levels as a menu and turns the player's input into a pick. input() reads the
 * keys for take(), which changes the set or the item, asks LevelSelect for a game, or leaves. A
 * change of set or item rebuilds all the rows through buildRows(). hasNewPicture() compares look()
 * with the text kept by the last draw(), so anything new that is drawn has to go into look() as
 * well.
 */
#include "menus/LevelSelectScreen.h"

#include "BestTimes.h"
#include "menus/Board.h"
#include "records/ItemNames.h"

namespace {

const char* const HINT = "Left/Right: set, item  Space: play  Esc: back";
// The levels' values: a column per item, then the mark.
const int LEVEL_VALUE_X = 150;

std::string itemWords(int item)
{
    return item == LevelPick::ITEM_RANDOM ? "drawn at random" : std::string(itemName(item)) + " (practice)";
}

// "S 12.3  R -  H 8.0  done", or "locked".
std::string levelValue(const LevelRow& row)
{
    if (!row.open)
        return "locked";
    static const char LETTERS[PLAYER_ITEM_COUNT] = {'S', 'R', 'H'};
    std::string value;
    for (int item = 0; item < PLAYER_ITEM_COUNT; item++) {
        std::string time = row.best[item] == BestTimes::NONE ? "-" : BestTimes::seconds(row.best[item]);
        // Pads a short time to six characters and gives a longer one a single space, so a gap
        // stays before the next letter: "12.3" gets two spaces, "123.45" one.
        time.resize(time.size() < 6 ? 6 : time.size() + 1, ' ');
        value += std::string(1, LETTERS[item]) + " " + time;
    }
    return value + (row.finished ? "done" : "");
}

}

LevelSelectScreen::LevelSelectScreen(LevelSelect& levels, const Controls& controls, FONT* font, BITMAP* backdrop,
                                     int set)
    : levels(levels), font(font), backdrop(backdrop), keys(controls), entries(std::vector<std::string>()),
      set(set >= 0 && set < levels.setCount() ? set : 0), item(LevelPick::ITEM_RANDOM), leaving(false)
{
    buildRows();
    entries.setCursor(ROW_CONTINUE);
}

// Depends on how many levels the shown set has, so it is worked out afresh at each use: 5 levels
// put Back at row 3 + 5 = 8.
int LevelSelectScreen::backRow() const
{
    return ROW_FIRST_LEVEL + static_cast<int>(levels.rows(set).size());
}

void LevelSelectScreen::buildRows()
{
    // The new menu below starts at its first row, so the cursor is kept here and put back at the
    // end. A set with fewer levels may lack that row; the cursor then goes to Continue.
    const int cursor = entries.size() > 0 ? entries.cursor() : ROW_CONTINUE;
    const LevelSet& shown = levels.set(set);
    const std::vector<LevelRow>& rows = levels.rows(set);
    std::vector<std::string> labels = {"Set", "Item", "Continue"};
    for (size_t n = 0; n < rows.size(); n++)
        labels.push_back(std::to_string(n + 1) + ". " + rows[n].title);
    labels.push_back("Back");
    entries = Menu(labels);
    entries.place(board::LEFT, board::ROWS_TOP, board::WIDTH, board::ROW_H);
    entries.setValue(ROW_SET, "< " + shown.name + (shown.proven ? "" : " (unproven)") + " >");
    entries.setValue(ROW_ITEM, itemWords(item));
    entries.setValue(ROW_CONTINUE, "at " + rows[levels.furthest(set)].title);
    for (size_t n = 0; n < rows.size(); n++)
        entries.setValue(ROW_FIRST_LEVEL + static_cast<int>(n), levelValue(rows[n]));
    entries.setCursor(cursor < entries.size() ? cursor : ROW_CONTINUE);
}

void LevelSelectScreen::input()
{
    take(keys.read());
}

void LevelSelectScreen::take(const MenuInput& input)
{
    const MenuOutcome outcome = entries.take(input);
    switch (outcome.event) {
    case MENU_MOVED: note.clear(); break;
    case MENU_CHANGED:
        note.clear();
        // Both choices wrap, adding the count first so the remainder is not negative: with 3 sets,
        // Left from 0 gives (0 - 1 + 3) % 3 = 2. The item starts at -1, so it is shifted up by one
        // and back: with 3 items, Left from -1 gives (-1 + 1 - 1 + 4) % 4 - 1 = 2.
        if (outcome.entry == ROW_SET) {
            set = (set + outcome.step + levels.setCount()) % levels.setCount();
            buildRows();
        } else if (outcome.entry == ROW_ITEM) {
            // Drawn at random, then each item, round again.
            item = (item + 1 + outcome.step + PLAYER_ITEM_COUNT + 1) % (PLAYER_ITEM_COUNT + 1) - 1;
            buildRows();
        }
        break;
    case MENU_PICKED:
        if (outcome.entry == ROW_CONTINUE)
            pick = levels.continueAt(set);
        else if (outcome.entry >= ROW_FIRST_LEVEL && outcome.entry < backRow())
            pick = levels.pickLevel(set, outcome.entry - ROW_FIRST_LEVEL, item);
        else if (outcome.entry == backRow())
            leaving = true;
        note = pick.refusal;
        break;
    case MENU_BACK: leaving = true; break;
    default: break;
    }
}

std::string LevelSelectScreen::look() const
{
    return entries.look() + "\n" + note;
}

bool LevelSelectScreen::hasNewPicture() const
{
    return look() != drawnLook;
}

void LevelSelectScreen::draw(BITMAP* buffer)
{
    drawnLook = look();
    board::draw(buffer, backdrop, font, "Levels", HINT);
    entries.draw(buffer, font, LEVEL_VALUE_X);
    if (!note.empty())
        board::message(buffer, font, note);
}
