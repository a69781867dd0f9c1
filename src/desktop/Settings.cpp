#include "desktop/Settings.h"

#include <allegro.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

const char* const FILE_NAME = "pounce.cfg";
const char* const GAME_FOLDER = "pounce";

// A settings file is a few hundred bytes; anything far larger is not ours.
const long LARGEST_FILE = 64 * 1024;

// An XDG variable counts only when it names an absolute folder.
std::string xdgFolder(const char* variable, const char* homeRelative)
{
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/" + homeRelative;
    return "";
}

// mkdir -p: every missing folder on the way is made.
bool makeFolders(const std::string& folder)
{
    for (size_t slash = 1; slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}

Settings::Settings(const std::string& path) : path(path) {}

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

void Settings::warn(const std::string& what) const
{
    if (!quietReads)
        std::fprintf(stderr, "pounce: %s\n", what.c_str());
}

bool Settings::load()
{
    values.clear();
    if (path.empty())
        return false;

    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            warn("settings file " + path + " cannot be read (" + std::strerror(errno) + "); defaults used");
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > LARGEST_FILE) {
        warn("settings file " + path + " is not a settings file; defaults used");
        return false;
    }

    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        warn("settings file " + path + " cannot be read (" + std::strerror(errno) + "); defaults used");
        return false;
    }
    std::vector<char> text(static_cast<size_t>(info.st_size) + 1);
    const size_t length = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);

    // The library parses; we only copy what it found, section by section.
    push_config_state();
    set_config_data(text.data(), static_cast<int>(length));
    const char** sections = nullptr;
    const int sectionCount = list_config_sections(&sections);
    for (int s = 0; s < sectionCount; s++) {
        const char** names = nullptr;
        const int nameCount = list_config_entries(sections[s], &names);
        // The library names sections with their brackets; ours go without.
        std::string section = sections[s];
        if (section.size() >= 2 && section.front() == '[' && section.back() == ']')
            section = section.substr(1, section.size() - 2);
        for (int n = 0; n < nameCount; n++)
            values[section][names[n]] = get_config_string(sections[s], names[n], "");
        free_config_entries(&names);
    }
    free_config_entries(&sections);
    pop_config_state();
    return true;
}

bool Settings::save() const
{
    if (path.empty())
        return false;
    if (!makeFolders(folderOf(path))) {
        warn("settings not saved: folder " + folderOf(path) + " cannot be made (" + std::strerror(errno) + ")");
        return false;
    }

    const std::string temporary = path + ".new";
    std::remove(temporary.c_str());

    // The library writes the configuration to its file when it is flushed.
    push_config_state();
    set_config_file(temporary.c_str());
    for (const auto& section : values)
        for (const auto& entry : section.second)
            set_config_string(section.first.c_str(), entry.first.c_str(), entry.second.c_str());
    flush_config_file();
    pop_config_state();

    // The library does not report a failed write: read the file back and see
    // that every value arrived before it replaces the old one.
    Settings written(temporary);
    written.quietReads = true;
    const bool whole = written.load() && written.values == values;
    if (!whole || std::rename(temporary.c_str(), path.c_str()) != 0) {
        warn("settings not saved: " + path + " cannot be written");
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool Settings::has(const char* section, const char* name) const
{
    const auto s = values.find(section);
    return s != values.end() && s->second.count(name) != 0;
}

std::string Settings::getString(const char* section, const char* name, const std::string& fallback) const
{
    if (!has(section, name))
        return fallback;
    const std::string& value = values.at(section).at(name);
    return value.empty() ? fallback : value;
}

int Settings::getInt(const char* section, const char* name, int fallback, int min, int max) const
{
    if (!has(section, name))
        return fallback;
    const std::string& text = values.at(section).at(name);
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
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
    const std::string& text = values.at(section).at(name);
    if (text == "yes" || text == "1" || text == "true")
        return true;
    if (text == "no" || text == "0" || text == "false")
        return false;
    warn(std::string("setting ") + section + "/" + name + " = \"" + text + "\" ignored (yes or no is needed)");
    return fallback;
}

void Settings::setString(const char* section, const char* name, const std::string& value)
{
    values[section][name] = value;
}

void Settings::setInt(const char* section, const char* name, int value)
{
    setString(section, name, std::to_string(value));
}

void Settings::setBool(const char* section, const char* name, bool value)
{
    setString(section, name, value ? "yes" : "no");
}
