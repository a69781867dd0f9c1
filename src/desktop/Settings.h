// The player's settings file: where it lives, reading it whole and writing it
// whole. The file is the library's own configuration format, read and written
// with the library's configuration routines; this class keeps its values in
// memory so that the library's one current configuration is only borrowed for
// the moment of a load or a save. Every module that has something a player
// sets reads and writes its own section through getInt/getString and
// setInt/setString.
#ifndef POUNCE_SETTINGS_H
#define POUNCE_SETTINGS_H

#include <map>
#include <string>

class Settings
{
public:
    // A settings object for the file at path; "" means no file (nothing is
    // read or written, the defaults stay in force).
    explicit Settings(const std::string& path);

    // $XDG_CONFIG_HOME/pounce/pounce.cfg, else ~/.config/pounce/pounce.cfg;
    // "" when neither folder can be named.
    static std::string defaultPath();
    // The user's folder for the game's data (bests, recordings):
    // $XDG_DATA_HOME/pounce, else ~/.local/share/pounce; "" when neither.
    static std::string dataFolder();

    // Reads the file. A missing file leaves the defaults quietly; one that
    // cannot be read, is not a plain file or is too large leaves them with one
    // line on stderr. Answers whether values were read.
    bool load();
    // Writes every value to a temporary file beside the settings file and
    // renames it over the old one, so the file is whole or unchanged. Makes
    // the folder when it is missing. A failure is one line on stderr.
    bool save() const;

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
    void warn(const std::string& what) const;

    std::string path;
    bool quietReads = false;   // the read-back after a save says nothing itself
    std::map<std::string, std::map<std::string, std::string>> values;
};

#endif
