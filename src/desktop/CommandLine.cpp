/*
 * Turns the program's arguments into a CommandLine and writes the texts for help and version. One
 * table of options drives both directions: parse looks each word up in it and lets the entry store
 * its value, and helpText prints the same entries. Faults are returned as text in the error field,
 * not thrown or printed, so that field has to be looked at before the rest is used. File names are
 * stored as typed; anchorPaths is a separate step after parse that ties the relative ones to a
 * folder.
 */
#include "desktop/CommandLine.h"

#include "desktop/PlayOptions.h"
#include "records/ItemNames.h"

#include <cstdlib>
#include <cstring>

#ifndef POUNCE_VERSION
// A definition from the build has to be a quoted string, since versionText appends it to one.
#define POUNCE_VERSION "unknown"
#endif

namespace {

// One option: its name, the word standing for its value in the help ("" when
// it takes none), its help line, and what it does to the parsed line. A value
// the option cannot take is an error message, else "".
struct Option
{
    const char* name;
    // Also decides the parsing: parse demands a value when this is not empty and refuses one when
    // it is.
    const char* valueWord;
    const char* help;
    // A plain function pointer, so the lambdas in the table can capture nothing and reach their
    // result only through the line passed in.
    std::string (*apply)(CommandLine& line, const char* value);
};

// Stores the number in out only when it passes; on a refusal out keeps what it had. The message is
// a phrase that parse puts after the option's name.
std::string wholeNumber(const char* value, int min, int max, int& out)
{
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    // The empty value needs its own test: strtol gives 0 for it and leaves nothing over. Text
    // after the digits, as in "12x", is caught by *end. A number too large for long comes back as
    // the largest long, which is above the small limits used here.
    if (*value == '\0' || *end != '\0' || number < min || number > max)
        return "wants a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    out = static_cast<int>(number);
    return "";
}

// Refuses an empty name because parse and anchored read an empty path as the option not being
// given.
std::string fileName(const char* value, std::string& out)
{
    if (*value == '\0')
        return "wants a file name";
    out = value;
    return "";
}

// The order here is the order in the help. An option given twice keeps its last value, except
// --level, which adds a file each time.
const Option OPTIONS[] = {
    {"--help", "", "show this help and quit",
     [](CommandLine& line, const char*) {
         line.showHelp = true;
         return std::string();
     }},
    {"--version", "", "show the version and quit",
     [](CommandLine& line, const char*) {
         line.showVersion = true;
         return std::string();
     }},
    {"--scale", "N", "open the window N times the picture's size (1 to 16, as the desktop allows)",
     [](CommandLine& line, const char* value) { return wholeNumber(value, 1, CommandLine::SCALE_MAX, line.scale); }},
    {"--fullscreen", "", "start in fullscreen",
     [](CommandLine& line, const char*) {
         line.fullscreen = true;
         return std::string();
     }},
    {"--mute", "", "start with the music muted (M turns it on again)",
     [](CommandLine& line, const char*) {
         line.mute = true;
         return std::string();
     }},
    {"--level", "FILE",
     "play this level source instead of the built-in levels; give it again for\n"
     "                      more levels, played in order (see pounce-levelcheck)",
     [](CommandLine& line, const char* value) {
         if (*value == '\0')
             return std::string("wants the name of a level source file");
         line.levelFiles.push_back(value);
         return std::string();
     }},
    {"--pack", "DIR",
     "play the level pack in folder DIR (its pack.cfg and levels); packs in\n"
     "                      $XDG_DATA_HOME/pounce/packs/ are found by the level select",
     [](CommandLine& line, const char* value) {
         if (*value == '\0')
             return std::string("wants the folder of a level pack");
         line.packFolder = value;
         return std::string();
     }},
    {"--list-levels", "", "print the sets of levels, their levels and your best times, and quit",
     [](CommandLine& line, const char*) {
         line.listLevels = true;
         return std::string();
     }},
    {"--item", "NAME", "the item before every level: shovel, rocket or hook (else a random one)",
     [](CommandLine& line, const char* value) {
         const int item = itemNamed(value);
         if (item < 0)
             return std::string("wants shovel, rocket or hook");
         line.item = item;
         return std::string();
     }},
    {"--speed", "PERCENT", "play at PERCENT of the game's speed, 50 to 100 (an assist: the same game, slower)",
     [](CommandLine& line, const char* value) {
         return wholeNumber(value, PlayOptions::SLOWEST_SPEED, PlayOptions::FULL_SPEED, line.speed);
     }},
    {"--record", "FILE", "write each game played to FILE when it ends (a recording)",
     [](CommandLine& line, const char* value) { return fileName(value, line.recordPath); }},
    {"--splits", "FILE", "write the run's events (start, splits, pauses, end) to FILE as they happen",
     [](CommandLine& line, const char* value) { return fileName(value, line.splitsPath); }},
    {"--replay", "FILE", "play the recording in FILE back in the window (Esc stops)",
     [](CommandLine& line, const char* value) { return fileName(value, line.replayPath); }},
    {"--edit", "FILE",
     "open the level source FILE in the level editor (a new level when there\n"
     "                      is no such file; F1 there shows the editor's keys)",
     [](CommandLine& line, const char* value) { return fileName(value, line.editPath); }},
};

// An empty name stays empty, so an option that was not given does not turn into the folder itself.
// "a.txt" in "/home/cat" becomes "/home/cat/a.txt", and in "/" it becomes "/a.txt" without a
// doubled slash.
std::string anchored(const std::string& folder, const std::string& name)
{
    if (name.empty() || name[0] == '/' || folder.empty())
        return name;
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

// Matches whole names only, with no abbreviations. The pointer leads into the constant table, so
// it stays valid; null means no such option.
const Option* findOption(const std::string& name)
{
    for (const Option& option : OPTIONS)
        if (name == option.name)
            return &option;
    return nullptr;
}

// Shown by helpText only when it is given no list of the keys in force.
const char* const KEYS_HELP =
    "Keys:\n"
    "  Left, Right         walk\n"
    "  Space               jump; on a screen, go on\n"
    "  C                   use the item (with Up: the hook straight up)\n"
    "  P, Pause            pause and go on\n"
    "  R                   restart the level (costs a life)\n"
    "  F1                  help: every key in force\n"
    "  = or keypad +       larger window\n"
    "  - or keypad -       smaller window\n"
    "  F11, Alt+Enter      fullscreen on and off\n"
    "  M                   music off and on\n"
    "  F5, F6              music quieter, louder\n"
    "  F7, F8              sound effects quieter, louder\n"
    "  T                   timer and splits on and off\n"
    "  G                   ghost of your best on and off\n"
    "  Esc                 quit, from every screen\n";

// The second column starts at 22 characters, as in the option list helpText builds.
const char* const FILES_HELP =
    "Files:\n"
    "  res/                the game's pictures, sounds and levels: in the installed data\n"
    "                      folder, else under the folder the game is started from\n"
    "  $XDG_CONFIG_HOME/pounce/pounce.cfg (else ~/.config/pounce/pounce.cfg)\n"
    "                      settings: window scale and fullscreen, music and effect volumes,\n"
    "                      music muted; kept when changed in the game;\n"
    "                      [keys] left, right, up, jump, item, pause, restart = a key name\n"
    "  $XDG_DATA_HOME/pounce/ (else ~/.local/share/pounce/)\n"
    "                      the player's data: best times and their recordings, the levels\n"
    "                      finished; level packs dropped into its packs/ folder\n";

const char* const STATUS_HELP =
    "Exit status:\n"
    "  0    quit with Esc or the window's close button\n"
    "  1    the display or the window went away\n"
    "  2    the command line was not understood, a level file has faults, or a\n"
    "       recording to replay is not one of this version of the game\n"
    "  128+N  ended by signal N (130 Ctrl+C, 143 SIGTERM, 129 SIGHUP)\n"
    "  255  the game could not start\n";

}

// Stops at the first fault and returns the line with the options before it already applied. --help
// and --version only set a flag, so a later word can still set an error beside them.
CommandLine CommandLine::parse(int argc, const char* const* argv)
{
    CommandLine line;
    for (int i = 1; i < argc; i++) {
        std::string word = argv[i];
        std::string value;
        bool hasValue = false;
        const std::string::size_type equals = word.find('=');
        // Splits at the first equals sign only: "--level=a=b" is --level with the value "a=b".
        // "--level=" counts as having a value, an empty one, which the option itself then refuses.
        if (word.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = word.substr(equals + 1);
            word = word.substr(0, equals);
            hasValue = true;
        }

        const Option* option = findOption(word);
        if (!option) {
            line.error = "unknown option '" + std::string(argv[i]) + "' (try pounce --help)";
            return line;
        }
        const bool wantsValue = option->valueWord[0] != '\0';
        if (wantsValue && !hasValue) {
            if (i + 1 >= argc) {
                line.error = std::string("option ") + option->name + " wants a value (try pounce --help)";
                return line;
            }
            // Moves i past the value, so the loop does not read it as an option. The word is taken
            // as it is, even when it starts with dashes.
            value = argv[++i];
        } else if (!wantsValue && hasValue) {
            line.error = std::string("option ") + option->name + " takes no value (try pounce --help)";
            return line;
        }

        const std::string problem = option->apply(line, value.c_str());
        if (!problem.empty()) {
            // The pieces join into one sentence: "--level=" gives "option --level wants the name
            // of a level source file, not ''".
            line.error = std::string("option ") + option->name + " " + problem + ", not '" + value + "'";
            return line;
        }
    }
    // Checked after the loop, when every option is known, so the order on the command line does
    // not matter. Only the first clash found is reported.
    if (!line.recordPath.empty() && !line.replayPath.empty())
        line.error = "--record and --replay do not go together (a replay is already a recording)";
    // A recording holds the random items the game drew.
    else if (line.item != RANDOM_ITEM && (!line.recordPath.empty() || !line.replayPath.empty()))
        line.error = "--record and --replay go with random items, not with --item";
    else if (!line.levelFiles.empty() && !line.packFolder.empty())
        line.error = "--level and --pack do not go together (play the pack, or the level files)";
    else if (!line.editPath.empty() &&
             (!line.levelFiles.empty() || !line.packFolder.empty() || !line.recordPath.empty() ||
              !line.replayPath.empty() || line.item != RANDOM_ITEM))
        line.error = "--edit opens the editor alone, without --level, --pack, --item, --record or --replay";
    return line;
}

// With an absolute folder a second call changes nothing, as the names then start with a slash;
// with a relative one it would be put in front again.
void CommandLine::anchorPaths(const std::string& folder)
{
    for (std::string& file : levelFiles)
        file = anchored(folder, file);
    packFolder = anchored(folder, packFolder);
    recordPath = anchored(folder, recordPath);
    replayPath = anchored(folder, replayPath);
    splitsPath = anchored(folder, splitsPath);
    editPath = anchored(folder, editPath);
}

std::string CommandLine::helpText(const std::string& keysInForce)
{
    std::string text =
        "Usage: pounce [OPTION]...\n"
        "A side-scrolling platform game: guide a cat through three levels.\n\n"
        "Options:\n";
    for (const Option& option : OPTIONS) {
        std::string left = std::string("  ") + option.name;
        if (option.valueWord[0])
            left += std::string(" ") + option.valueWord;
        // Pads to 22 columns, the indent that continuation lines in the table carry by hand. "
        // --scale N" is 11 characters and gets 11 spaces; an entry of 22 or more would still get
        // one space before its help.
        left.resize(left.size() < 22 ? 22 : left.size() + 1, ' ');
        text += left + option.help + "\n";
    }
    // KEYS_HELP brings its own heading, while the caller's list gets one here. That list should
    // end with a line break, or the blank line before the files section is lost.
    const std::string keys = keysInForce.empty() ? KEYS_HELP : "Keys:\n" + keysInForce;
    return text + "\n" + keys + "\n" + FILES_HELP + "\n" + STATUS_HELP;
}

std::string CommandLine::versionText()
{
    return std::string("pounce ") + POUNCE_VERSION + "\n";
}
