/*
 * Keeps finished levels in two layers: the table as last loaded from disk, and unsaved, the levels
 * finished since then. Questions about a level go through finishedIn, which joins the two, so a
 * level counts as finished before it is saved. A save reads the file afresh into a second Settings
 * and adds unsaved to it; after a successful write unsaved is emptied and the table loaded again.
 */
#include "records/Progress.h"

#include "desktop/Settings.h"
#include "files/DataFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char* const SECTION = "finished";
const char* const TABLE_WORDS = "a table of levels finished";
const char* const LOST_WORDS = "progress";

// An empty folder gives an empty path, not "/progress.cfg", which would name a file at the root.
std::string inFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() ? "" : folder + "/" + name;
}

// A level's name: a letter and then letters and digits ("l1", "m0123...").
bool isLevelName(const std::string& word)
{
    return word.size() >= 2 && word.size() <= 32 && word[0] >= 'a' && word[0] <= 'z' &&
           word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string::npos;
}

std::set<std::string> levelsIn(const std::string& text)
{
    std::set<std::string> levels;
    std::string::size_type at = 0;
    while (at < text.size()) {
        const std::string::size_type start = text.find_first_not_of(" \t", at);
        if (start == std::string::npos)
            break;
        std::string::size_type end = text.find_first_of(" \t", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (isLevelName(word))
            levels.insert(word);
        at = end;
    }
    return levels;
}

std::string wordsOf(const std::set<std::string>& levels)
{
    std::string words;
    for (const std::string& level : levels)
        words += (words.empty() ? "" : " ") + level;
    return words;
}

}

const char* const Progress::FILE_NAME = "progress.cfg";

Progress::Progress(const std::string& folder)
    : folder(folder), table(inFolder(folder, FILE_NAME), TABLE_WORDS, LOST_WORDS)
{}

void Progress::load()
{
    table.load();
    unsaved.clear();
}

std::set<std::string> Progress::finishedIn(const std::string& set) const
{
    std::set<std::string> levels = levelsIn(table.getString(SECTION, set.c_str(), ""));
    const auto now = unsaved.find(set);
    if (now != unsaved.end())
        levels.insert(now->second.begin(), now->second.end());
    return levels;
}

bool Progress::isFinished(const std::string& set, const std::string& level) const
{
    return finishedIn(set).count(level) > 0;
}

// The range check comes before levels[index - 1] is read. With only l1 finished of l1, l2, l3,
// index 1 is open and index 2 is not.
bool Progress::isOpen(const std::string& set, const std::vector<std::string>& levels, int index) const
{
    if (index == 0)
        return !levels.empty();
    return index > 0 && index < static_cast<int>(levels.size()) && isFinished(set, levels[index - 1]);
}

int Progress::furthestOpen(const std::string& set, const std::vector<std::string>& levels) const
{
    // The loop does not stop at a closed level: with l1 and l3 finished of four, index 2 is closed
    // but the answer is 3. An empty list also answers 0, though isOpen refuses that index.
    int furthest = 0;
    for (int index = 1; index < static_cast<int>(levels.size()); index++)
        if (isOpen(set, levels, index))
            furthest = index;
    return furthest;
}

void Progress::markFinished(const std::string& set, const std::string& level)
{
    // A level already finished is not added again, so replaying it leaves hasUnsaved() as it was.
    if (!set.empty() && isLevelName(level) && !isFinished(set, level))
        unsaved[set].insert(level);
}

// Under the folder's lock: each set's line as it is on disk now, with the
// levels finished here added.
bool Progress::saveUnderLock()
{
    if (folder.empty() || unsaved.empty()) {
        unsaved.clear();
        return true;
    }
    Settings disk(inFolder(folder, FILE_NAME), TABLE_WORDS, LOST_WORDS);
    disk.load();
    if (disk.refused()) {
        std::fprintf(stderr, "pounce: progress not saved: %s could not be read; it is kept as it is\n",
                     disk.getPath().c_str());
        unsaved.clear();
        return false;
    }
    // Sets without new levels keep their lines. A line "l1 l3" on disk with l2 finished here
    // becomes "l1 l2 l3".
    for (const auto& set : unsaved) {
        std::set<std::string> levels = levelsIn(disk.getString(SECTION, set.first.c_str(), ""));
        levels.insert(set.second.begin(), set.second.end());
        disk.setString(SECTION, set.first.c_str(), wordsOf(levels));
    }
    // A failed write leaves unsaved filled, so a later save can try again.
    if (!disk.saveUnderLock())
        return false;
    unsaved.clear();
    // Without this load, finishedIn would miss the levels just taken out of unsaved.
    table.load();
    return true;
}
