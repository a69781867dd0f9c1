// The levels the player has finished, per set of levels: progress.cfg in the
// data folder, "[finished]" then one line per set, "SET = LEVEL LEVEL ...",
// each level by its name in the bests table ("l1", or "m" and the hash of a
// pack level's content, so that a changed level is unfinished again). In a
// set the first level is open and each finished level opens the next. Saved
// with the bests, under the folder's lock, merged with what another window
// saved meanwhile: a level finished in either stays finished. A word of the
// file that names no level is passed over, so a garbled line costs only
// itself. Owns its table.
#ifndef POUNCE_PROGRESS_H
#define POUNCE_PROGRESS_H

#include "desktop/Settings.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class Progress
{
public:
    // folder "" keeps the progress of this session only.
    explicit Progress(const std::string& folder);
    // Reads progress.cfg; a missing file is nothing finished yet, one that
    // cannot be read says so in one line and counts as nothing finished.
    void load();

    bool isFinished(const std::string& set, const std::string& level) const;
    // The level at index of the set's levels (their names, in order) is
    // open: the first, or one after a finished level.
    bool isOpen(const std::string& set, const std::vector<std::string>& levels, int index) const;
    // The furthest open level of the set: where a continue starts.
    int furthestOpen(const std::string& set, const std::vector<std::string>& levels) const;

    // A level finished now, saved with the next save.
    void markFinished(const std::string& set, const std::string& level);
    bool hasUnsaved() const { return !unsaved.empty(); }
    // Saves what was finished since the load into the file as it is on disk
    // now; the caller holds the folder's lock. A file that cannot be read is
    // kept as it is. A failure is one line on stderr.
    bool saveUnderLock();

    static const char* const FILE_NAME;

private:
    std::set<std::string> finishedIn(const std::string& set) const;

    std::string folder;
    Settings table;
    std::map<std::string, std::set<std::string>> unsaved;
};

#endif
