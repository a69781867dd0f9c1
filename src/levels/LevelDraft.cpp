/*
 * Holds a level source as lines of text, each with its own line ending, so that comments, legend
 * and endings survive editing and text() gives the source back. The grid is a window on those
 * lines: rowCount rows from firstRow on. An edit checks that it can be done, calls remember() to
 * keep a snapshot for undo, alters the lines and calls changed() to raise the revision. savedText
 * holds what was last read or saved, against which the file on the disk is compared.
 */
#include "levels/LevelDraft.h"

#include "files/BoundedRead.h"
#include "files/SafeSave.h"
#include "levels/LevelSource.h"

#include "Map.h"

namespace {

// Spaces and tabs around the word are allowed, but anything else on the line makes it no grid
// line.
bool isGridLine(const std::string& line)
{
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    std::size_t last = line.find_last_not_of(" \t");
    return line.compare(first, last - first + 1, "grid") == 0;
}

}   // namespace

bool LevelDraft::read(const std::string& source, std::string& error)
{
    // Parsed into a local list first: a source that is refused leaves the draft as it was.
    Lines read;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        Line line;
        if (end == std::string::npos) {
            line.text = source.substr(start);
            start = source.size();
        } else {
            line.text = source.substr(start, end - start);
            line.ending = "\n";
            start = end + 1;
        }
        // The carriage return moves from the text to the ending, or it would count as a cell at
        // the end of a row.
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.ending = "\r" + line.ending;
        }
        read.push_back(line);
    }

    // The grid line is the first line that is neither a comment nor a
    // definition: the compiler reads the legend the same way.
    std::size_t gridAt = read.size();
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::string& text = read[i].text;
        std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#')
            continue;
        if (isGridLine(text)) {
            gridAt = i;
            break;
        }
    }
    if (gridAt == read.size()) {
        error = "no \"grid\" line: the file is not a level source";
        return false;
    }
    // Blank lines at the very end are not rows, as for the compiler.
    std::size_t end = read.size();
    // Only lines without a single character are dropped; one holding spaces still counts as a row.
    // The dropped lines stay in the list, so they are written back on saving.
    while (end > gridAt + 1 && read[end - 1].text.empty())
        --end;
    if (end == gridAt + 1) {
        error = "the grid has no rows";
        return false;
    }
    lines = read;
    firstRow = gridAt + 1;
    rowCount = static_cast<int>(end - firstRow);
    // The old snapshots belong to another text, and they do not hold firstRow, so they could not
    // be restored over this one.
    undoSteps.clear();
    redoSteps.clear();
    inStroke = strokeRemembered = false;
    ++changes;
    savedText = text();
    return true;
}

bool LevelDraft::open(const std::string& path, std::string& error)
{
    std::string source;
    switch (readBounded(path, LARGEST_LEVEL_SOURCE, "a level source", source, error)) {
    case ReadOutcome::MISSING:
        if (!read(newLevelText(), error))
            return false;
        // Nothing is on the disk yet: the new level is unsaved.
        savedText.clear();
        return true;
    case ReadOutcome::REFUSED: return false;
    case ReadOutcome::READ: break;
    }
    if (read(source, error))
        return true;
    error = path + ": " + error;
    return false;
}

// Goes through a second draft so that a faulty source changes nothing. The undo history is not
// carried over.
bool LevelDraft::replaceText(const std::string& source, std::string& error)
{
    LevelDraft other;
    if (!other.read(source, error))
        return false;
    const std::string saved = savedText;
    const unsigned counted = changes;
    *this = other;
    // The file on the disk has not changed, so savedText stays. The revision goes on from the old
    // count instead of the new draft's, so that a number already used does not come to stand for
    // another level.
    savedText = saved;
    changes = counted + 1;
    return true;
}

std::string LevelDraft::newLevelText()
{
    return "# A new level. Draw it in the game: pounce --edit FILE.txt\n"
           "grid\n"
           "SSSSSSSSSSSSSSS\n"
           "S.............S\n"
           "S.............S\n"
           "S.............S\n"
           "S@...........ES\n"
           "GGGGGGGGGGGGGGG\n";
}

std::string LevelDraft::text() const
{
    std::string out;
    for (const Line& line : lines)
        out += line.text + line.ending;
    return out;
}

// The first row sets the width; other rows may be shorter or longer in the text.
int LevelDraft::cols() const
{
    return rowCount > 0 ? static_cast<int>(rowText(0).size()) : 0;
}

// Gives 0 outside the grid, and AIR where a row's text ends before the column.
char LevelDraft::cellAt(int col, int row) const
{
    if (!inside(col, row))
        return 0;
    const std::string& text = rowText(row);
    return col < static_cast<int>(text.size()) ? text[col] : AIR;
}

// Placing the cell that is already there answers false and leaves no undo step.
bool LevelDraft::place(int col, int row, char cell)
{
    if (!inside(col, row) || cellAt(col, row) == cell)
        return false;
    remember();
    std::string& text = rowText(row);
    // A short row is filled up to the column: with 5 cells and col 8 it grows to 9, cells 5 to 7
    // being AIR.
    if (col >= static_cast<int>(text.size()))
        text.resize(col + 1, AIR);
    text[col] = cell;
    changed();
    return true;
}

// New lines end the way the first row does, so that a file written on
// either system keeps one kind of line end.
std::string LevelDraft::newEnding() const
{
    const std::string& first = lines[firstRow].ending;
    return first.empty() ? "\n" : first;
}

bool LevelDraft::addLine(GridEdge edge)
{
    const bool isRow = edge == GridEdge::TOP || edge == GridEdge::BOTTOM;
    if ((isRow ? rows() : cols()) >= MAP_MAX_SIDE)
        return false;
    remember();
    if (isRow) {
        Line line{std::string(cols(), AIR), newEnding()};
        // A bottom row goes right after the last row, ahead of any blank lines that end the file.
        // firstRow stays right for a top row too, which takes over that index.
        std::size_t at = firstRow + (edge == GridEdge::TOP ? 0 : rowCount);
        if (at == lines.size() && lines[at - 1].ending.empty()) {
            // The last line of the file had no ending: it gets one, and the
            // new last line goes without, as the file did.
            lines[at - 1].ending = line.ending;
            line.ending.clear();
        }
        lines.insert(lines.begin() + at, line);
        ++rowCount;
    } else {
        // Taken before the loop, because row 0 is altered first and cols() measures row 0.
        const int width = cols();
        for (int row = 0; row < rowCount; ++row) {
            std::string& text = rowText(row);
            if (edge == GridEdge::LEFT)
                text.insert(text.begin(), AIR);
            else {
                // Without the filling, the new cell of a short row would land left of the new
                // column.
                if (static_cast<int>(text.size()) < width)
                    text.resize(width, AIR);
                text.push_back(AIR);
            }
        }
    }
    changed();
    return true;
}

bool LevelDraft::removeLine(GridEdge edge)
{
    const bool isRow = edge == GridEdge::TOP || edge == GridEdge::BOTTOM;
    // The last row or column stays, so the grid never becomes empty by removal.
    if ((isRow ? rows() : cols()) <= 1)
        return false;
    remember();
    if (isRow) {
        std::size_t at = firstRow + (edge == GridEdge::TOP ? 0 : rowCount - 1);
        // When the file's last line goes, the line before it takes over its ending, so a file
        // without a final line break stays without one.
        if (at + 1 == lines.size())
            lines[at - 1].ending = lines[at].ending;
        lines.erase(lines.begin() + at);
        --rowCount;
    } else {
        // With a width of 15, removing the right column cuts a row of 15 cells to 14, while a row
        // of 12 has no cell there and stays. The width is fixed first, as row 0 shrinks in the
        // first round.
        const int width = cols();
        for (int row = 0; row < rowCount; ++row) {
            std::string& text = rowText(row);
            if (edge == GridEdge::LEFT)
                text.erase(0, 1);
            else if (static_cast<int>(text.size()) >= width)
                text.resize(width - 1);
        }
    }
    changed();
    return true;
}

void LevelDraft::beginStroke()
{
    inStroke = true;
    strokeRemembered = false;
}

void LevelDraft::endStroke()
{
    inStroke = false;
    strokeRemembered = false;
}

// Must run before the lines are altered. Within a stroke only the first edit takes a snapshot, so
// one undo takes back the whole stroke; outside a stroke strokeRemembered stays false and each
// edit gets its own step.
void LevelDraft::remember()
{
    if (inStroke && strokeRemembered)
        return;
    undoSteps.push_back(Snapshot{lines, rowCount});
    redoSteps.clear();
    strokeRemembered = inStroke;
}

void LevelDraft::changed()
{
    ++changes;
}

bool LevelDraft::undo()
{
    if (undoSteps.empty())
        return false;
    redoSteps.push_back(Snapshot{lines, rowCount});
    lines = undoSteps.back().lines;
    rowCount = undoSteps.back().rowCount;
    undoSteps.pop_back();
    // A stroke still open would count as remembered, and the next edit would then neither take a
    // snapshot nor clear the redo steps.
    endStroke();
    // The revision rises on undo as well, so an older number is not reused for the restored lines.
    changed();
    return true;
}

bool LevelDraft::redo()
{
    if (redoSteps.empty())
        return false;
    undoSteps.push_back(Snapshot{lines, rowCount});
    lines = redoSteps.back().lines;
    rowCount = redoSteps.back().rowCount;
    redoSteps.pop_back();
    endStroke();
    changed();
    return true;
}

// A file that is missing or cannot be read answers false, not only one that is unchanged.
bool LevelDraft::changedOnDisk(const std::string& path) const
{
    std::string onDisk;
    std::string error;
    return readBounded(path, LARGEST_LEVEL_SOURCE, "a level source", onDisk, error) == ReadOutcome::READ &&
           onDisk != savedText;
}

bool LevelDraft::save(const std::string& path, std::string& error)
{
    const std::string whole = text();
    if (!canSaveOver(path, error) || !saveWhole(path, whole, error, SaveMode::PLAYERS))
        return false;
    // Set only once the file is written, so after a failed save the draft still differs from
    // savedText if it did before.
    savedText = whole;
    // No lock is taken beside a level, so only what a crash left long ago goes.
    removeLeftTemporaries(path, LEFT_TEMPORARY_SECONDS);
    return true;
}
