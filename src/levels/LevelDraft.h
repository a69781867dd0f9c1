// A level source being edited: its text kept line by line with each line's
// own ending, so that comments, the legend and the bytes of every line the
// editing leaves alone come back exactly as they were read; the grid rows as
// cells to place, erase and pick; rows and columns added and removed at the
// four edges; every change undone and redone without limit. Owns its lines
// and its history; draws nothing and reads no keys.
#ifndef POUNCE_LEVEL_DRAFT_H
#define POUNCE_LEVEL_DRAFT_H

#include <string>
#include <vector>

enum class GridEdge
{
    TOP,
    BOTTOM,
    LEFT,
    RIGHT
};

class LevelDraft
{
public:
    // The cell new rows and columns and erased cells get.
    static constexpr char AIR = '.';
    // A save's temporary file beside the level untouched for this long is
    // what a crash left; the next save takes it away.
    static constexpr int LEFT_TEMPORARY_SECONDS = 60;

    // Reads a source: false, with why, when the text has no grid line or no
    // row to edit (faults of the cells are the compiler's to show; the text
    // still opens).
    bool read(const std::string& source, std::string& error);
    // Reads a source file, or starts a new level when there is none at the
    // path; false, with a line that names the path, when what is there
    // cannot be read or edited.
    bool open(const std::string& path, std::string& error);
    // Takes source in place of the draft's text (changes kept elsewhere,
    // taken back): what was last saved or read stays the saved text, so the
    // draft is unsaved; the history starts anew. False, with why, and the
    // draft as it was, when source cannot be edited.
    bool replaceText(const std::string& source, std::string& error);
    // A new level that compiles: ground, a spawn and an exit in a small room.
    static std::string newLevelText();

    // The whole source as it is now.
    std::string text() const;

    // The grid's size: the first row's width, the number of rows.
    int cols() const;
    int rows() const { return rowCount; }
    // The cell character at a place, AIR beyond a short row; 0 outside.
    char cellAt(int col, int row) const;
    bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols() && row < rows(); }

    // Each answers whether it changed anything; a change that changes
    // nothing is no step of the history.
    bool place(int col, int row, char cell);
    bool erase(int col, int row) { return place(col, row, AIR); }
    // A row or column of AIR at an edge; false at the largest map size.
    bool addLine(GridEdge edge);
    // The row or column at an edge; false when it is the last one.
    bool removeLine(GridEdge edge);

    // Every change between these two is one step of the history: the cells
    // of one drag of the mouse.
    void beginStroke();
    void endStroke();

    bool undo();
    bool redo();
    bool canUndo() const { return !undoSteps.empty(); }
    bool canRedo() const { return !redoSteps.empty(); }

    // Counts every change, undone and redone ones too: a result worked out
    // for one revision is stale at any other.
    unsigned revision() const { return changes; }
    // Whether the text differs from the one last saved (or read).
    bool unsaved() const { return text() != savedText; }
    // Whether the file at path holds other than what was last read from it
    // or saved to it: another window saved it meanwhile. A file gone, or
    // one that cannot be read, is no change (a save says what it meets).
    bool changedOnDisk(const std::string& path) const;
    // Writes the text whole or not at all, and takes away what crashed
    // saves left beside it long ago; false with why.
    bool save(const std::string& path, std::string& error);

private:
    struct Line
    {
        std::string text;
        std::string ending;   // "\n", "\r\n" or "" for a last line without one
    };
    typedef std::vector<Line> Lines;
    struct Snapshot
    {
        Lines lines;
        int rowCount;
    };

    std::string& rowText(int row) { return lines[firstRow + row].text; }
    const std::string& rowText(int row) const { return lines[firstRow + row].text; }
    std::string newEnding() const;
    // Before a change: keeps the lines as they are for undo, unless a stroke
    // has kept them already.
    void remember();
    void changed();

    Lines lines;
    std::size_t firstRow = 0;   // the index of the first grid row
    int rowCount = 0;
    std::vector<Snapshot> undoSteps;
    std::vector<Snapshot> redoSteps;
    bool inStroke = false;
    bool strokeRemembered = false;
    unsigned changes = 0;
    std::string savedText;
};

#endif
