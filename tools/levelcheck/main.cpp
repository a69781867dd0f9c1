// pounce-levelcheck: proves a level source before it is shared, or draws it.
//
//   pounce-levelcheck [--item shovel|rocket|hook] [--frames 1|3] FILE.txt
//   pounce-levelcheck --picture FILE.txt OUT.bmp
//
// The check compiles the source as `pounce --level` does, then runs the
// exhaustive search of the level proof for each item (or the one named), at
// one input frame per tick and at a 60 Hz display's three (or the one pace
// --frames names, which halves the time while editing). Per item it
// prints whether the level can be finished, the shortest route's length, any
// trap with a shortest key script into it, and the narrowest window of a
// jump on the shortest route. Exit status: 0 when every item can finish and
// none can be trapped, 1 otherwise, 2 for a source with faults (one
// file:line:col line each) or a command line not understood.
//
// --picture draws the whole level as the game shows it into OUT (.bmp, .pcx
// or .tga by its extension).
//
// The game's data (res/) is looked for beside the program (a build folder),
// in the installed data folder relative to it, then in the current folder.
#include "Exception.h"
#include "ImgLib.h"
#include "records/ItemNames.h"
#include "Level.h"
#include "LevelFactory.h"
#include "LevelProof.h"
#include "LevelShot.h"
#include "levels/LevelSource.h"
#include "headless/HeadlessGame.h"

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const double SECONDS_PER_TICK = 0.05;

const char* const USAGE =
    "usage: pounce-levelcheck [--item shovel|rocket|hook] [--frames 1|3] FILE.txt\n"
    "       pounce-levelcheck --picture FILE.txt OUT.bmp\n";

struct ItemName
{
    const char* name;
    PLAYER_ITEM item;
};
ItemName itemCalled(int item)
{
    return ItemName{itemName(item), static_cast<PLAYER_ITEM>(item)};
}

void tellOnStderr(const char* text)
{
    std::fprintf(stderr, "pounce-levelcheck: %s\n", text);
}

bool holdsGameData(const std::filesystem::path& dir)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(dir / "res" / "tileset.bmp", ignored);
}

std::string findGameDir()
{
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    std::vector<std::filesystem::path> places;
    if (!self.empty()) {
        places.push_back(self.parent_path());
        places.push_back(self.parent_path() / POUNCE_DATA_FROM_BIN);
    }
    places.push_back(std::filesystem::current_path(ignored));
    for (const std::filesystem::path& place : places)
        if (holdsGameData(place))
            return place.lexically_normal().string();
    return "";
}

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Indents every line of a block of text.
std::string indented(const std::string& text, const std::string& by)
{
    std::string out;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        out += by + text.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return out;
}

// The check of one item; prints its lines and answers whether it passed.
bool checkItem(const std::string& gameDir, const std::vector<unsigned char>& map, const ItemName& item,
               const std::vector<int>& paces)
{
    bool good = true;
    for (int frames : paces) {
        LevelProof proof(gameDir, LEVEL_1, item.item, frames, map);
        proof.run();
        const std::string pace = std::to_string(frames) + " input frame" + (frames > 1 ? "s" : "") + " per tick";

        if (!proof.spawnReachesExit()) {
            std::cout << item.name << ": cannot finish (" << pace << "): the exit cannot be reached from the spawn\n";
            good = false;
        } else if (frames == paces.front()) {
            std::vector<std::string> route;
            const int ticks = proof.shortestRoute(route);
            std::cout << item.name << ": can finish; shortest route " << seconds(ticks * SECONDS_PER_TICK) << " s ("
                      << ticks << " ticks)\n";
            const std::vector<LevelProof::PressWindow> windows = proof.jumpWindows(route);
            if (windows.empty()) {
                std::cout << item.name << ": no jump on the shortest route\n";
            } else {
                const auto narrowest =
                    std::min_element(windows.begin(), windows.end(),
                                     [](const LevelProof::PressWindow& a, const LevelProof::PressWindow& b) {
                                         return a.width() < b.width();
                                     });
                std::cout << item.name << ": narrowest jump window " << narrowest->width() << " tick"
                          << (narrowest->width() > 1 ? "s" : "") << " (" << narrowest->earliest << " to +"
                          << narrowest->latest << "), the jump at " << seconds(narrowest->frame * SECONDS_PER_TICK)
                          << " s of " << windows.size() << " on the route\n";
            }
        }

        std::string why;
        const int trap = proof.firstTrap(why);
        if (trap >= 0) {
            std::cout << item.name << ": TRAP (" << pace << "): " << why << "\n"
                      << "  at " << proof.describe(trap) << "\n"
                      << "  keys from the spawn, one line per run of input frames (" << frames << " to a tick):\n"
                      << indented(proof.script(trap), "    ");
            good = false;
        } else {
            std::cout << item.name << ": no trap (" << pace << ", " << proof.stateCount() << " states)\n";
        }
    }
    return good;
}

int drawPicture(const std::string& gameDir, const std::vector<unsigned char>& map, const std::string& out)
{
    if (!isPictureName(out)) {
        std::cerr << "pounce-levelcheck: " << out << ": the picture is written as .bmp, .pcx or .tga\n";
        return 2;
    }
    const std::string target = std::filesystem::absolute(out).string();
    if (!HeadlessGame::startLibrary()) {
        std::cerr << "pounce-levelcheck: the game library did not start: " << allegro_error << "\n";
        return 1;
    }
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(gameDir.c_str()) != 0) {
        std::cerr << "pounce-levelcheck: cannot enter the game folder " << gameDir << "\n";
        return 1;
    }
    ImgLib images;
    bool saved = false;
    {
        LevelFactory factory(&images);
        factory.setOwnLevels({map});
        std::unique_ptr<Level> level(factory.createLevel(LEVEL_1));
        saved = level && saveLevelPicture(images, *level, target);
    }
    images.unloadAll();
    if (!saved) {
        std::cerr << "pounce-levelcheck: cannot write " << out << "\n";
        return 1;
    }
    std::cout << out << ": the whole level, "
              << "drawn as the game shows it\n";
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    LevelFactory::messageSink = tellOnStderr;
    std::vector<std::string> args(argv + 1, argv + argc);
    bool picture = false;
    std::vector<ItemName> items;
    for (int item = 0; item < PLAYER_ITEM_COUNT; ++item)
        items.push_back(itemCalled(item));
    std::vector<std::string> files;
    std::vector<int> paces = {1, 3};
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--picture") {
            picture = true;
        } else if (args[i] == "--item" && i + 1 < args.size()) {
            const std::string name = args[++i];
            const int item = itemNamed(name);
            if (item < 0) {
                std::cerr << "pounce-levelcheck: --item wants shovel, rocket or hook, not '" << name << "'\n";
                return 2;
            }
            items.assign(1, itemCalled(item));
        } else if (args[i] == "--frames" && i + 1 < args.size()) {
            const std::string pace = args[++i];
            if (pace != "1" && pace != "3") {
                std::cerr << "pounce-levelcheck: --frames wants 1 or 3, not '" << pace << "'\n";
                return 2;
            }
            paces.assign(1, pace == "1" ? 1 : 3);
        } else if (args[i] == "--help") {
            std::cout << USAGE;
            return 0;
        } else if (args[i].compare(0, 2, "--") == 0) {
            std::cerr << "pounce-levelcheck: unknown option '" << args[i] << "'\n" << USAGE;
            return 2;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != (picture ? 2u : 1u)) {
        std::cerr << USAGE;
        return 2;
    }

    LevelGrid grid;
    std::vector<std::string> faults;
    if (!compileLevelFile(files[0], grid, faults)) {
        for (const std::string& fault : faults)
            std::cerr << fault << "\n";
        return 2;
    }
    const std::vector<unsigned char> map = encodeMap(grid);

    const std::string gameDir = findGameDir();
    if (gameDir.empty()) {
        std::cerr << "pounce-levelcheck: the game's data (res/) is not beside the program, in its data folder or "
                     "in the current folder\n";
        return 2;
    }
    if (picture)
        return drawPicture(gameDir, map, files[1]);

    std::cout << files[0] << ": " << grid.cols << " x " << grid.rows << " cells\n";
    const auto began = std::chrono::steady_clock::now();
    bool good = true;
    try {
        for (const ItemName& item : items)
            good = checkItem(gameDir, map, item, paces) && good;
    } catch (const std::exception& failure) {
        std::cerr << "pounce-levelcheck: the level cannot be checked: " << failure.what() << "\n";
        return 1;
    } catch (const Exception& failure) {
        std::cerr << "pounce-levelcheck: the game cannot start: " << failure.getDesc() << "\n";
        return 1;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << (good ? "good: every item can finish and none can be trapped" : "NOT good: fix what is listed above")
              << " (searched in " << seconds(took) << " s)\n";
    return good ? 0 : 1;
}
END_OF_MAIN()
