// Saving a file whole or not at all, safe against a crash or a power cut at
// any moment, against two windows saving at once and against odd things
// planted at the path. Owns nothing; every descriptor it opens it closes.
//
// A save writes a temporary file of its own (a unique name in the same
// folder, made exclusively, never through a link, readable by the player
// alone until it is done), flushes it to the disk, renames it over the target and flushes the
// folder, so that the target is the old file or the new one and never a mix.
// On every failure the temporary file is removed and the target is untouched.
#ifndef POUNCE_SAFE_SAVE_H
#define POUNCE_SAFE_SAVE_H

#include <string>

// The steps of a save, in their order.
enum class SaveStep
{
    TEMPORARY_MADE,   // the unique temporary file exists, empty
    WRITTEN,          // it holds the whole text
    FLUSHED,          // it is on the disk
    RENAMED,          // it has replaced the target
    FOLDER_FLUSHED,   // the new name is on the disk
};

// Whether a save may replace what is at path: nothing, a plain file, or a
// symbolic link (the link itself is replaced; what it points to is never
// written). A folder, a device, a FIFO or a socket is refused; error then
// says why ("... is a folder").
bool canSaveOver(const std::string& path, std::string& error);

// Whose file a save makes. The game's own files (settings, bests, progress)
// are the player's alone whatever stood there. A file the player names
// keeps the mode, and the group where the player may give it, of the file it
// replaces; a new one is made as the player's other files are (the umask).
enum class SaveMode
{
    PRIVATE,
    PLAYERS,
};

// Saves text as the whole content of path. error names the path and the
// cause on failure.
bool saveWhole(const std::string& path, const std::string& text, std::string& error, SaveMode mode = SaveMode::PRIVATE);

// Removes the temporary files a crash left of saves of path. Only for a
// caller that holds the folder's lock (files/FileLock) and whose every save
// of path takes it: otherwise another window's save under way would go.
// A caller without the lock (a file the player named, in a folder of the
// player's) gives an age: a save under way writes its temporary file within
// moments, so one untouched for longer is a crash's.
void removeLeftTemporaries(const std::string& path, int untouchedSeconds = 0);

// For tests: called after each step of every save with the target's path.
// Answering false before the rename makes the save fail at that step (a
// full disk, a failed flush); once renamed the save has happened. A hook may
// also end the process at any step, as a crash would.
using SaveStepHook = bool (*)(SaveStep step, const std::string& path);
void setSaveStepHook(SaveStepHook hook);

#endif
