// A list of entries with a cursor, as every menu of the game has one: the
// arrows move the cursor (wrapping at both ends), Left and Right change the
// value of an entry that has one, Space or Enter picks, Esc goes back, and
// the mouse points at rows and clicks them. The keys always do all of it;
// the mouse only adds. Owns its labels and values; draws with a borrowed font.
#ifndef POUNCE_MENU_H
#define POUNCE_MENU_H

#include <string>
#include <vector>

struct BITMAP;
struct FONT;

// What the player did to a menu in one frame: presses (each true in the
// frame its key went down) and the mouse in picture coordinates.
struct MenuInput
{
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool pick = false;
    bool back = false;
    bool mouseMoved = false;
    bool click = false;
    int mouseX = -1;
    int mouseY = -1;
};

enum MENU_EVENT
{
    MENU_NONE,
    MENU_MOVED,     // the cursor went to another entry
    MENU_CHANGED,   // Left (step -1) or Right (step +1) on an entry with a value
    MENU_PICKED,
    MENU_BACK
};

struct MenuOutcome
{
    MENU_EVENT event;
    int entry;   // the entry under the cursor after the input
    int step;    // -1 or +1 for MENU_CHANGED, else 0
};

class Menu
{
public:
    explicit Menu(const std::vector<std::string>& labels);

    int size() const { return static_cast<int>(labels.size()); }
    int cursor() const { return at; }
    void setCursor(int entry);
    const std::string& label(int entry) const { return labels[entry]; }
    void setLabel(int entry, const std::string& text) { labels[entry] = text; }
    // The value an entry shows after its label; an entry with one takes Left
    // and Right, one without ignores them.
    void setValue(int entry, const std::string& text) { values[entry] = text; }
    const std::string& value(int entry) const { return values[entry]; }

    // One frame's input: a pick or a back wins over moves; the keys are
    // read before the mouse, and a click picks the row under the pointer.
    MenuOutcome take(const MenuInput& input);

    // Where the rows lie in the picture: the first row's top left corner,
    // the width of every row and the distance from one row to the next.
    void place(int x, int y, int w, int rowH);
    // The entry whose row holds the point, -1 for none.
    int entryAt(int x, int y) const;

    // The rows: the cursor's row marked and in the highlight colour, values
    // at valueX past the left edge (0: right after the label).
    void draw(BITMAP* target, FONT* font, int valueX = 0) const;
    // Everything draw() shows, as text: when it differs, the picture does.
    std::string look() const;

private:
    std::vector<std::string> labels;
    std::vector<std::string> values;
    int at;
    int left;
    int top;
    int width;
    int rowH;
};

#endif
