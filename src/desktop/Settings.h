// The player's settings file: where it lives, reading it and saving what this
// window changed. The file is in the library's configuration format
// ([section] lines, "name = value" lines, # comments), read and written by
// our own code so that a save keeps the player's comments, the lines it does
// not own and their order, and takes any path the system does. Every module
// that has something a player sets reads and writes its own section through
// getInt/getString and setInt/setString.
#ifndef POUNCE_SETTINGS_H
#define POUNCE_SETTINGS_H

#include <map>
#include <string>

class Settings
{
public:
    // A settings object for the file at path; "" means no file (nothing is
    // read or written, the defaults stay in force). The game's other tables
    // in this format name themselves in its lines: fileWords as a file too
    // large is called, lostWords as what a failed save did not save.
    explicit Settings(const std::string& path, const char* fileWords = "a settings file",
                      const char* lostWords = "settings");

    // $XDG_CONFIG_HOME/pounce/pounce.cfg, else ~/.config/pounce/pounce.cfg;
    // "" when neither folder can be named.
    static std::string defaultPath();
    // The user's folder for the game's data (bests, recordings):
    // $XDG_DATA_HOME/pounce, else ~/.local/share/pounce; "" when neither.
    static std::string dataFolder();
    // The one line to say when either folder cannot be named, so that
    // nothing is lost without a word; "" when both can.
    static std::string nowhereToKeep();

    // Reads the file. A missing file leaves the defaults quietly; one that
    // cannot be read, is not a plain file or is too large leaves them with one
    // line on stderr, and is never saved over. Answers whether values were
    // read.
    bool load();
    // Saves the values set since the load into the file as it is on disk now
    // (another window may have saved since), under the folder's lock, whole
    // or not at all (see files/SafeSave.h); every other line stays as it is.
    // Makes the folder when it is missing. A file on disk that cannot be read
    // is kept as it is and the save fails. A failure is one line on stderr.
    bool save();
    // The same, for a caller that holds the folder's lock (files/FileLock).
    bool saveUnderLock();
    // Whether the last load found a file it could not read.
    bool refused() const { return unreadable; }

    // Sets, in this object, each value of after that differs from before:
    // what a change of state changed, and nothing else.
    void takeChanges(const Settings& before, const Settings& after);

    // The value, or fallback when it is absent. A value that is not a whole
    // number in [min, max] is ignored with one line on stderr naming it.
    int getInt(const char* section, const char* name, int fallback, int min, int max) const;
    bool getBool(const char* section, const char* name, bool fallback) const;
    // The value, or fallback when it is absent or empty.
    std::string getString(const char* section, const char* name, const std::string& fallback) const;
    bool has(const char* section, const char* name) const;

    void setInt(const char* section, const char* name, int value);
    void setBool(const char* section, const char* name, bool value);
    void setString(const char* section, const char* name, const std::string& value);

    const std::string& getPath() const { return path; }

private:
    using Values = std::map<std::string, std::map<std::string, std::string>>;

    void warn(const std::string& what) const;
    // The value of name in section, in any case when not in this one.
    const std::string* lookup(const char* section, const char* name) const;

    std::string path;
    const char* fileWords;
    const char* lostWords;
    bool unreadable = false;
    Values values;
    Values changed;   // set since the load, to be saved
};

#endif
