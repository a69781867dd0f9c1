/*
 * Holds a table of section, name and value read from a configuration file, and a second table of
 * what was set since. Loading splits the text into lines, parses each one and fills the first
 * table; the setters write both. A save reads the file afresh, puts only the changed entries into
 * its lines and writes the whole text back, so the rest of the file survives. Loading empties both
 * tables, which drops values set but not yet saved.
 */
#include "desktop/Settings.h"

#include "files/BoundedRead.h"
#include "files/DataFolders.h"
#include "files/FileLock.h"
#include "files/SafeSave.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const FILE_NAME = "pounce.cfg";
const char* const GAME_FOLDER = "pounce";

// A settings file is a few hundred bytes; anything far larger is not ours.
const size_t LARGEST_FILE = 64 * 1024;

// An XDG variable counts only when it names an absolute folder.
std::string xdgFolder(const char* variable, const char* homeRelative)
{
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/')
        return xdg;
    // An unset, empty or relative variable falls back to HOME: /home/player with .config gives
    // /home/player/.config. Callers read "" as no folder at all.
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/" + homeRelative;
    return "";
}

std::vector<std::string> linesOf(const std::string& text)
{
    // A last line without its newline still counts, and a closing newline adds no empty line:
    // "a\nb" and "a\nb\n" both give two lines. A CR stays at the end of its line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A name or section written in another case ("Scale", "[Display]") is the
// same setting: a player who wrote it so is not ignored without a word.
bool sameWord(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // A plain char can be negative for bytes above 127, which tolower does not accept; the cast
    // brings them into its range.
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isSpace(char c)
{
    // The CR counts as a blank so that a value from a CRLF file is read without it.
    return c == ' ' || c == '\t' || c == '\r';
}

// One line as the library's configuration reader sees it: a comment or a
// blank, a [section], or a name with the value after its '=' (blanks around
// both trimmed).
struct ConfigLine
{
    enum Kind
    {
        OTHER,
        SECTION,
        ENTRY
    } kind = OTHER;
    std::string name;   // of the section or the entry
    std::string value;
};

ConfigLine parseLine(const std::string& line)
{
    ConfigLine parsed;
    size_t at = 0;
    while (at < line.size() && isSpace(line[at]))
        at++;
    if (at == line.size() || line[at] == '#')
        return parsed;
    if (line[at] == '[') {
        // Without a closing bracket the rest of the line is the name. Blanks inside the brackets
        // belong to the name, and text after them is ignored.
        const size_t close = line.find(']', at);
        parsed.kind = ConfigLine::SECTION;
        parsed.name = line.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
        return parsed;
    }
    const size_t nameStart = at;
    while (at < line.size() && !isSpace(line[at]) && line[at] != '=')
        at++;
    parsed.kind = ConfigLine::ENTRY;
    parsed.name = line.substr(nameStart, at - nameStart);
    // The '=' may be missing: "speed 80" reads the same as "speed = 80".
    while (at < line.size() && isSpace(line[at]))
        at++;
    if (at < line.size() && line[at] == '=')
        at++;
    while (at < line.size() && isSpace(line[at]))
        at++;
    size_t end = line.size();
    while (end > at && isSpace(line[end - 1]))
        end--;
    // A # after a value does not start a comment: "speed = 80 # slow" has the value "80 # slow".
    // An entry with nothing after its name gets an empty value.
    parsed.value = line.substr(at, end - at);
    return parsed;
}

// The first value of each name wins, as with the library's reader.
void readValues(const std::vector<std::string>& lines,
                std::map<std::string, std::map<std::string, std::string>>& values)
{
    // Entries before the first header go under the empty section name. Blocks that repeat a header
    // in the same spelling fill one section.
    std::string section;
    for (const std::string& line : lines) {
        const ConfigLine parsed = parseLine(line);
        if (parsed.kind == ConfigLine::SECTION)
            section = parsed.name;
        else if (parsed.kind == ConfigLine::ENTRY)
            values[section].insert({parsed.name, parsed.value});
    }
}

// Puts name = value into the lines: over the name's first line in its
// section, else after the last entry of the section's first block (the
// global one before any [section]), else in a new section at the end.
void putValue(std::vector<std::string>& lines, const std::string& section, const std::string& name,
              const std::string& value)
{
    const std::string line = name + " = " + value;
    std::string current;
    // The global section needs no header, so it counts as found from the start, with the top of
    // the file as its place.
    bool blockFound = section.empty();
    bool inBlock = section.empty();
    size_t insertAt = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        const ConfigLine parsed = parseLine(lines[i]);
        if (parsed.kind == ConfigLine::SECTION) {
            current = parsed.name;
            // Only the first block of the section can take a new line, but the name is still
            // looked for in later blocks of it.
            inBlock = !blockFound && sameWord(current, section);
            if (inBlock) {
                blockFound = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (parsed.kind != ConfigLine::ENTRY || !sameWord(current, section))
            continue;
        if (sameWord(parsed.name, name)) {
            // A line of a file written with CRLF keeps its CR.
            const bool crlf = !lines[i].empty() && lines[i].back() == '\r';
            lines[i] = crlf ? line + "\r" : line;
            return;
        }
        // The place moves past entries only, so blanks and comments closing the block stay below
        // the new line. With "[play]", "speed = 80", "" and "[sound]", a new timer goes in at
        // index 2, right under speed.
        if (inBlock)
            insertAt = i + 1;
    }
    if (blockFound) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
        return;
    }
    if (!lines.empty() && !lines.back().empty())
        lines.push_back("");
    lines.push_back("[" + section + "]");
    lines.push_back(line);
}

}

// The two word pointers are kept, not copied, so their text must outlive the object. Nothing is
// read until load is called.
Settings::Settings(const std::string& path, const char* fileWords, const char* lostWords)
    : path(path), fileWords(fileWords), lostWords(lostWords)
{}

std::string Settings::defaultPath()
{
    const std::string base = xdgFolder("XDG_CONFIG_HOME", ".config");
    return base.empty() ? "" : base + "/" + GAME_FOLDER + "/" + FILE_NAME;
}

std::string Settings::dataFolder()
{
    const std::string base = xdgFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? "" : base + "/" + GAME_FOLDER;
}

// An absolute HOME serves both folders, so the two messages about a single folder come up only
// when HOME fails and just one XDG variable names a folder.
std::string Settings::nowhereToKeep()
{
    const bool settings = !defaultPath().empty();
    const bool data = !dataFolder().empty();
    if (settings && data)
        return "";
    if (!settings && !data)
        return "neither HOME nor XDG_CONFIG_HOME and XDG_DATA_HOME name a folder: nothing will be kept (settings, "
               "best times, progress)";
    if (!settings)
        return "neither XDG_CONFIG_HOME nor HOME names a folder: settings will not be kept";
    return "neither XDG_DATA_HOME nor HOME names a folder: best times and progress will not be kept";
}

void Settings::warn(const std::string& what) const
{
    std::fprintf(stderr, "pounce: %s\n", what.c_str());
}

bool Settings::load()
{
    // Both tables are emptied before anything can fail, so after a false answer the getters return
    // their fallbacks.
    values.clear();
    changed.clear();
    unreadable = false;
    if (path.empty())
        return false;
    std::string text;
    std::string error;
    const ReadOutcome read = readBounded(path, LARGEST_FILE, fileWords, text, error);
    if (read == ReadOutcome::MISSING)
        return false;
    if (read == ReadOutcome::REFUSED) {
        unreadable = true;
        warn(error + "; it is not used and kept as it is");
        return false;
    }
    readValues(linesOf(text), values);
    return true;
}

bool Settings::save()
{
    if (path.empty())
        return false;
    if (!makeFolders(folderOf(path))) {
        warn(std::string(lostWords) + " not saved: folder " + folderOf(path) + " cannot be made (" +
             std::strerror(errno) + ")");
        return false;
    }
    // The lock is a local that lives to the end of this function, so it spans the reading, merging
    // and writing in saveUnderLock.
    FileLock lock(folderOf(path));
    if (lock.busy()) {
        warn(std::string(lostWords) + " not saved this time: another program has held the folder " + folderOf(path) +
             " too long; they are saved at the next save");
        return false;
    }
    return saveUnderLock();
}

bool Settings::saveUnderLock()
{
    // The checks of save are made again here because a caller that holds the lock itself comes in
    // directly.
    if (path.empty())
        return false;
    if (!makeFolders(folderOf(path))) {
        warn(std::string(lostWords) + " not saved: folder " + folderOf(path) + " cannot be made (" +
             std::strerror(errno) + ")");
        return false;
    }
    std::string text;
    std::string error;
    const ReadOutcome read = readBounded(path, LARGEST_FILE, fileWords, text, error);
    // Only a refused file stops the save. A missing one goes on, and the new file is then built
    // from the changed entries.
    if (read == ReadOutcome::REFUSED) {
        warn(std::string(lostWords) + " not saved: " + error + "; it is kept as it is");
        return false;
    }
    std::vector<std::string> lines = linesOf(text);
    for (const auto& section : changed)
        for (const auto& entry : section.second)
            putValue(lines, section.first, entry.first, entry.second);
    // Each line gets a newline, including a last one that had none in the file.
    std::string merged;
    for (const std::string& line : lines)
        merged += line + "\n";
    if (!saveWhole(path, merged, error)) {
        warn(std::string(lostWords) + " not saved: " + error);
        return false;
    }
    removeLeftTemporaries(path);
    // Cleared only once the file is written; the failing returns above leave the changes in place
    // for the next save.
    changed.clear();
    return true;
}

// An entry that is in before but not in after is left alone, not removed. The has test comes first
// because lookup answers null for an absent name, which must not be dereferenced.
void Settings::takeChanges(const Settings& before, const Settings& after)
{
    for (const auto& section : after.values)
        for (const auto& entry : section.second)
            if (!before.has(section.first.c_str(), entry.first.c_str()) ||
                *before.lookup(section.first.c_str(), entry.first.c_str()) != entry.second)
                setString(section.first.c_str(), entry.first.c_str(), entry.second);
}

// Tries the exact spelling first, then walks the table ignoring case, so "Scale" under "[Display]"
// answers for display/scale. The pointer leads into the table itself and is good only until load
// empties it.
const std::string* Settings::lookup(const char* section, const char* name) const
{
    const auto s = values.find(section);
    if (s != values.end()) {
        const auto entry = s->second.find(name);
        if (entry != s->second.end())
            return &entry->second;
    }
    for (const auto& other : values)
        if (sameWord(other.first, section))
            for (const auto& entry : other.second)
                if (sameWord(entry.first, name))
                    return &entry.second;
    return nullptr;
}

bool Settings::has(const char* section, const char* name) const
{
    return lookup(section, name) != nullptr;
}

std::string Settings::getString(const char* section, const char* name, const std::string& fallback) const
{
    const std::string* value = lookup(section, name);
    return !value || value->empty() ? fallback : *value;
}

int Settings::getInt(const char* section, const char* name, int fallback, int min, int max) const
{
    if (!has(section, name))
        return fallback;
    const std::string& text = *lookup(section, name);
    // strtol sets errno on overflow but never resets it, so an older error would otherwise make a
    // good number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end pointer must reach the end of the text, which turns down "80%". A number out of
    // range is not clamped: 120 where 50 to 100 is allowed gives the fallback. The comparison is
    // made on the long, before it is narrowed to int.
    if (text.empty() || *end != '\0' || errno != 0 || value < min || value > max) {
        warn(std::string("setting ") + section + "/" + name + " = \"" + text + "\" ignored (a whole number from " +
             std::to_string(min) + " to " + std::to_string(max) + " is needed)");
        return fallback;
    }
    return static_cast<int>(value);
}

bool Settings::getBool(const char* section, const char* name, bool fallback) const
{
    if (!has(section, name))
        return fallback;
    // These words are matched exactly, unlike names and sections: "Yes" gets the warning and the
    // fallback.
    const std::string& text = *lookup(section, name);
    if (text == "yes" || text == "1" || text == "true")
        return true;
    if (text == "no" || text == "0" || text == "false")
        return false;
    warn(std::string("setting ") + section + "/" + name + " = \"" + text + "\" ignored (yes or no is needed)");
    return fallback;
}

// A value is one line: a line break in it ends it. Setting a value as it
// is changes nothing, so that another window's change of it is not undone.
void Settings::setString(const char* section, const char* name, const std::string& value)
{
    const std::string line = value.substr(0, value.find_first_of("\r\n"));
    const std::string* now = lookup(section, name);
    if (now && *now == line)
        return;
    // Stored under the caller's spelling, which lookup finds before an entry in another case. At
    // the save, putValue matches in any case and so replaces the file's "Scale" line with the new
    // "scale" one.
    values[section][name] = line;
    changed[section][name] = line;
}

void Settings::setInt(const char* section, const char* name, int value)
{
    setString(section, name, std::to_string(value));
}

void Settings::setBool(const char* section, const char* name, bool value)
{
    setString(section, name, value ? "yes" : "no");
}
