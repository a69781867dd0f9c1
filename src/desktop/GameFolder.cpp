/*
 * Finds the folder whose res/ the game will read and makes it the working folder. enterGameFolder
 * has find try the installed data folder and then the start folder, anchors the command line's
 * paths, and only then changes directory. When no folder holds res/ or the change fails, the
 * process ends with the reason.
 */
#include "desktop/GameFolder.h"

#include "desktop/CommandLine.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

bool holdsRes(const std::filesystem::path& folder)
{
    // With an error_code, a missing or unreadable folder gives false instead of an exception.
    std::error_code ignored;
    return std::filesystem::is_directory(folder / "res", ignored);
}

}

GameFolder GameFolder::find(const std::string& programFolder, const std::string& dataFromProgram,
                            const std::string& startFolder)
{
    GameFolder found;
    if (!programFolder.empty() && !dataFromProgram.empty()) {
        // Normalising works on the text alone: /usr/bin with ../share/pounce gives
        // /usr/share/pounce, and symbolic links are not resolved.
        const std::filesystem::path installed =
            (std::filesystem::path(programFolder) / dataFromProgram).lexically_normal();
        std::string name = installed.string();
        if (name.size() > 1 && name.back() == '/')
            name.pop_back();
        found.lookedIn.push_back(name + " (its installed data folder)");
        if (holdsRes(installed)) {
            found.path = name;
            return found;
        }
    }
    found.lookedIn.push_back(startFolder + " (the folder it was started from)");
    if (holdsRes(startFolder))
        found.path = startFolder;
    return found;
}

std::string GameFolder::programFolder()
{
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::string() : self.parent_path().string();
}

std::string GameFolder::missingText() const
{
    std::string places;
    for (const std::string& folder : lookedIn)
        places += (places.empty() ? "" : " nor in ") + folder;
    return "The game's data (its res/ folder) is not in " + places +
           ".\nStart Pounce in the folder that holds res/ (after building: cd build && ./pounce),\n"
           "or run the installed pounce.";
}

namespace {

// Before the window: the reason on stderr, and in a message box where the
// library can show one; the start failed.
[[noreturn]] void refuseToStart(const std::string& text)
{
    std::fprintf(stderr, "pounce: %s\n", text.c_str());
    if (allegro_init() == 0)
        allegro_message("%s\n", text.c_str());
    std::exit(-1);
}

}

void enterGameFolder(CommandLine& line, const std::string& dataFromGame)
{
    std::error_code ignored;
    const std::string start = std::filesystem::current_path(ignored).string();
    const GameFolder folder = GameFolder::find(GameFolder::programFolder(), dataFromGame, start);
    if (folder.path.empty())
        refuseToStart(folder.missingText());
    // Already in place: the working folder does not change, so relative names on the command line
    // still hold.
    if (folder.path == start)
        return;
    // Must come before chdir, after which a relative name would be resolved against the data
    // folder.
    line.anchorPaths(start);
    if (chdir(folder.path.c_str()) != 0)
        refuseToStart("cannot enter the game's data folder " + folder.path);
}
