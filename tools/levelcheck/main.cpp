// pounce-levelcheck: proves a level source before it is shared, or draws it,
// or proves a whole level pack and writes its certificate.
//
//   pounce-levelcheck [--item shovel|rocket|hook] [--frames 1|3] [BUDGET] FILE.txt
//   pounce-levelcheck --picture FILE.txt OUT.bmp
//   pounce-levelcheck [BUDGET] --pack DIR
//
// BUDGET is --memory MB and --seconds S: what each proof may spend before it
// gives up (a few gigabytes and ten minutes unless told), saying "not
// proven: the search is too large (N states)" and never a verdict it did not
// reach.
//
// The check compiles the source as `pounce --level` does, then runs the
// exhaustive search of the level proof for each item (or the one named), at
// one input frame per tick and at a 60 Hz display's three (or the one pace
// --frames names, which halves the time while editing). Per item it
// prints whether the level can be finished, the shortest route's length, any
// trap with a shortest key script into it, and the narrowest window of a
// jump on the shortest route; per proof the states searched, the seconds and
// the memory it took. The proofs run side by side, one process each, on as
// many cores as the machine has. Exit status: 0 when every item can finish and
// none can be trapped, 1 when a proof found otherwise (unproven), 2 for a
// source with faults (one file:line:col line each) or a command line not
// understood, 3 when a proof gave up (its budget spent, or the game could
// not start), 4 when a file could not be written.
//
// --pack proves every level of the pack in DIR with every item at each of
// the usual paces (1, 2, 3 and 7 input frames per tick) and writes into DIR
// certificate.txt (levels/Certificate.h) and, per level and item that can
// finish, its shortest route as an input script. Exit status as for one level.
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
#include "headless/LevelProof.h"
#include "LevelShot.h"
#include "files/Printable.h"
#include "files/SafeSave.h"
#include "levels/Certificate.h"
#include "levels/LevelSource.h"
#include "levels/Pack.h"
#include "records/InputScript.h"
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
#include <csignal>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const double SECONDS_PER_TICK = 0.05;

const char* const USAGE =
    "usage: pounce-levelcheck [--item shovel|rocket|hook] [--frames 1|3] [--memory MB] [--seconds S] FILE.txt\n"
    "       pounce-levelcheck --picture FILE.txt OUT.bmp\n"
    "       pounce-levelcheck [--memory MB] [--seconds S] --pack DIR\n"
    "--memory and --seconds bound each proof (2048 MB, 600 s); exit status 0 good, 1 unproven,\n"
    "2 faults or usage, 3 a proof gave up, 4 a file could not be written\n";

// The exit statuses.
const int GOOD = 0;
const int UNPROVEN = 1;
const int REFUSED = 2;
const int GAVE_UP = 3;
const int NOT_WRITTEN = 4;

// What each proof may spend unless told.
const int DEFAULT_MEMORY_MB = 2048;
const int DEFAULT_SECONDS = 600;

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

// The most memory this process, or the largest of its finished children,
// has held at once.
long peakMemoryKB(int who)
{
    struct rusage usage;
    return getrusage(who, &usage) == 0 ? usage.ru_maxrss : 0;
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

// "1 tick", "3 ticks".
std::string ticks(int count)
{
    return std::to_string(count) + (count == 1 ? " tick" : " ticks");
}

// What a jump's window means for the player pressing it.
std::string windowInWords(const LevelProof::PressWindow& w)
{
    const int early = -w.earliest;
    const int late = w.latest;
    if (early == 0 && late == 0)
        return "must be pressed on exactly that tick";
    std::string words = "may be pressed ";
    if (early > 0 && late > 0)
        words += "up to " + ticks(early) + " earlier or " + ticks(late) + " later";
    else if (early > 0)
        words += "up to " + ticks(early) + " earlier, not later";
    else
        words += "up to " + ticks(late) + " later, not earlier";
    return words + " (a window of " + ticks(w.width()) + ")";
}

std::string megabytes(long kilobytes)
{
    return std::to_string((kilobytes + 512) / 1024) + " MB";
}

// The proof of one item at one pace, and the lines it prints.
struct Check
{
    ItemName item;
    int frames;
    bool withRoute;   // the first pace of the item also gives its route and jumps
};
struct Verdict
{
    bool gaveUp = false;   // no verdict: the budget was spent
    bool good = true;
    bool finishes = true;
    bool trapped = false;
    int routeTicks = 0;   // when the check gives the route
    std::string route;    // the route as an input script
    std::size_t states = 0;
    double seconds = 0;
    long peakKB = 0;
    std::string text;
};

// threads: the games the proof plays on at once (0: one per core).
Verdict runCheck(const std::string& gameDir, const std::vector<unsigned char>& map, const Check& check, int threads,
                 const LevelProof::Budget& budget)
{
    Verdict verdict;
    std::ostringstream out;
    const auto began = std::chrono::steady_clock::now();
    LevelProof proof(gameDir, LEVEL_1, check.item.item, check.frames, map, threads);
    proof.setBudget(budget);
    const bool ended = proof.run();
    const std::string name = check.item.name;
    const std::string pace =
        std::to_string(check.frames) + " input frame" + (check.frames > 1 ? "s" : "") + " per tick";
    if (!ended) {
        verdict.gaveUp = true;
        verdict.good = verdict.finishes = false;
        verdict.states = proof.stateCount();
        verdict.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        verdict.peakKB = peakMemoryKB(RUSAGE_SELF);
        out << name << ": " << proof.gaveUpWords() << " (" << pace << ", " << seconds(verdict.seconds) << " s, "
            << megabytes(verdict.peakKB) << ")\n";
        verdict.text = out.str();
        return verdict;
    }

    if (!proof.spawnReachesExit()) {
        out << name << ": cannot finish (" << pace << "): the exit cannot be reached from the spawn\n";
        verdict.good = false;
        verdict.finishes = false;
    } else if (check.withRoute) {
        std::vector<std::string> route;
        const int routeTicks = proof.shortestRoute(route);
        verdict.routeTicks = routeTicks;
        verdict.route = keyRuns(route);
        out << name << ": can finish; shortest route " << seconds(routeTicks * SECONDS_PER_TICK) << " s (" << routeTicks
            << " ticks)\n";
        const std::vector<LevelProof::PressWindow> windows = proof.jumpWindows(route);
        if (windows.empty()) {
            out << name << ": no jump on the shortest route\n";
        } else {
            const auto narrowest = std::min_element(
                windows.begin(), windows.end(), [](const LevelProof::PressWindow& a, const LevelProof::PressWindow& b) {
                    return a.width() < b.width();
                });
            out << name << ": the narrowest of the " << windows.size() << " jumps on the shortest route, the jump at "
                << seconds(narrowest->frame * SECONDS_PER_TICK) << " s, " << windowInWords(*narrowest) << "\n";
        }
    }

    verdict.states = proof.stateCount();
    verdict.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    verdict.peakKB = peakMemoryKB(RUSAGE_SELF);
    std::string why;
    const int trap = proof.firstTrap(why);
    if (trap >= 0) {
        out << name << ": TRAP (" << pace << "): " << why << "\n"
            << "  at " << proof.describe(trap) << "\n"
            << "  keys from the spawn, one line per run of input frames (" << check.frames << " to a tick):\n"
            << indented(proof.script(trap), "    ");
        verdict.good = false;
        verdict.trapped = true;
    } else {
        out << name << ": no trap (" << pace << ", " << proof.stateCount() << " states, " << seconds(verdict.seconds)
            << " s, " << megabytes(verdict.peakKB) << ")\n";
    }
    verdict.text = out.str();
    return verdict;
}

// A verdict through a pipe from the process that reached it: its figures on
// the first line, then its text.
void sendVerdict(int fd, const Verdict& v)
{
    std::ostringstream out;
    out << v.gaveUp << " " << v.good << " " << v.states << " " << v.seconds << " " << v.peakKB << " " << v.finishes
        << " " << v.trapped << " " << v.routeTicks << " " << v.route.size() << "\n"
        << v.route << v.text;
    const std::string bytes = out.str();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

bool receiveVerdict(int fd, Verdict& v)
{
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    std::istringstream in(bytes);
    std::size_t routeSize = 0;
    if (!(in >> v.gaveUp >> v.good >> v.states >> v.seconds >> v.peakKB >> v.finishes >> v.trapped >> v.routeTicks >>
          routeSize))
        return false;
    in.get();
    v.route.resize(routeSize);
    if (routeSize > 0 && !in.read(&v.route[0], static_cast<std::streamsize>(routeSize)))
        return false;
    v.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Runs the checks, as many at once as the machine has cores (each in a
// process of its own, since every proof drives a whole game), and prints
// their lines in the order of the checks. Throws when a check fails to run.
std::vector<Verdict> runChecks(const std::string& gameDir, const std::vector<unsigned char>& map,
                               const std::vector<Check>& checks, const LevelProof::Budget& budget)
{
    std::vector<Verdict> verdicts(checks.size());
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // One check alone has every core to itself; several share them out.
    const int threads = checks.size() == 1 ? 0 : 1;
    struct Running
    {
        pid_t pid;
        int fd;
    };
    std::vector<Running> running(checks.size(), Running{-1, -1});
    std::size_t started = 0;
    for (std::size_t next = 0; next < checks.size(); ++next) {
        for (; started < checks.size() && started < next + cores; ++started) {
            int ends[2];
            if (pipe(ends) != 0)
                break;
            std::cout.flush();
            const pid_t pid = fork();
            if (pid == 0) {
                close(ends[0]);
                int status = 0;
                try {
                    sendVerdict(ends[1], runCheck(gameDir, map, checks[started], threads, budget));
                } catch (const std::exception& failure) {
                    std::fprintf(stderr, "pounce-levelcheck: the level cannot be checked: %s\n", failure.what());
                    status = 1;
                } catch (const Exception& failure) {
                    std::fprintf(stderr, "pounce-levelcheck: the game cannot start: %s\n", failure.getDesc());
                    status = 1;
                }
                _exit(status);
            }
            close(ends[1]);
            if (pid < 0) {
                close(ends[0]);
                break;
            }
            running[started] = Running{pid, ends[0]};
        }
        if (running[next].pid < 0) {
            // No process could be started: the check runs here.
            verdicts[next] = runCheck(gameDir, map, checks[next], threads, budget);
            ++started;
        } else {
            const bool received = receiveVerdict(running[next].fd, verdicts[next]);
            close(running[next].fd);
            int status = 0;
            waitpid(running[next].pid, &status, 0);
            if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                for (std::size_t later = next + 1; later < started; ++later)
                    if (running[later].pid > 0) {
                        kill(running[later].pid, SIGTERM);
                        close(running[later].fd);
                        waitpid(running[later].pid, nullptr, 0);
                    }
                throw std::runtime_error("a proof did not finish");
            }
        }
        std::cout << verdicts[next].text << std::flush;
    }
    return verdicts;
}

int drawPicture(const std::string& gameDir, const std::vector<unsigned char>& map, const std::string& out)
{
    if (!isPictureName(out)) {
        std::cerr << "pounce-levelcheck: " << out << ": the picture is written as .bmp, .pcx or .tga\n";
        return REFUSED;
    }
    const std::string target = std::filesystem::absolute(out).string();
    if (!HeadlessGame::startLibrary()) {
        std::cerr << "pounce-levelcheck: the game library did not start: " << allegro_error << "\n";
        return GAVE_UP;
    }
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(gameDir.c_str()) != 0) {
        std::cerr << "pounce-levelcheck: cannot enter the game folder " << gameDir << "\n";
        return GAVE_UP;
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
        return NOT_WRITTEN;
    }
    std::cout << out << ": the whole level, "
              << "drawn as the game shows it\n";
    return 0;
}

// One item's verdict over all the paces it was searched at; the route is the
// one found at the first pace (one input frame per tick).
CertifiedItem itemVerdict(int item, const std::vector<Check>& checks, const std::vector<Verdict>& verdicts,
                          std::string& route)
{
    CertifiedItem certified;
    certified.item = item;
    bool finishes = true;
    bool trapped = false;
    for (std::size_t n = 0; n < checks.size(); ++n) {
        if (checks[n].item.item != item)
            continue;
        finishes = finishes && verdicts[n].finishes;
        trapped = trapped || verdicts[n].trapped;
        if (checks[n].withRoute) {
            certified.routeTicks = verdicts[n].routeTicks;
            route = verdicts[n].route;
        }
    }
    certified.verdict = !finishes ? CertifiedItem::UNFINISHABLE
                        : trapped ? CertifiedItem::TRAPPED
                                  : CertifiedItem::PROVEN;
    if (!finishes)
        route.clear();
    return certified;
}

int checkPack(const std::string& gameDir, const std::string& folder, const LevelProof::Budget& budget)
{
    Pack pack;
    std::vector<std::string> messages;
    if (!loadPack(folder, pack, messages)) {
        for (const std::string& message : messages)
            std::cerr << printable(message) << "\n";
        return REFUSED;
    }
    std::cout << printable(folder) << ": the pack '" << printable(pack.manifest.name) << "', " << pack.maps.size()
              << " level" << (pack.maps.size() == 1 ? "" : "s") << "\n";
    Certificate certificate;
    certificate.tool = std::string("pounce-levelcheck ") + POUNCE_VERSION;
    certificate.paces = usualPaces();
    std::vector<std::string> failing;
    const auto began = std::chrono::steady_clock::now();
    for (std::size_t n = 0; n < pack.maps.size(); ++n) {
        const std::string& file = pack.manifest.levels[n].file;
        std::cout << "== " << printable(file) << "\n";
        std::vector<Check> checks;
        for (int item = 0; item < PLAYER_ITEM_COUNT; ++item)
            for (int pace : usualPaces())
                checks.push_back(Check{itemCalled(item), pace, pace == usualPaces().front()});
        const std::vector<Verdict> verdicts = runChecks(gameDir, pack.maps[n], checks, budget);
        for (std::size_t c = 0; c < checks.size(); ++c)
            if (verdicts[c].gaveUp) {
                // No verdict to certify: the certificate is left as it was.
                std::cout << "NOT certified: " << file << " with the " << checks[c].item.name << " was not proven; "
                          << CERTIFICATE_FILE << " not written\n";
                return GAVE_UP;
            }
        CertifiedLevel level;
        level.file = file;
        level.hash = pack.hashes[n];
        for (int item = 0; item < PLAYER_ITEM_COUNT; ++item) {
            std::string route;
            level.items.push_back(itemVerdict(item, checks, verdicts, route));
            const std::string routePath = folder + "/" + routeFileName(file, item);
            std::string error;
            if (route.empty()) {
                unlink(routePath.c_str());
            } else if (!saveWhole(routePath,
                                  "# " + file + " finished with the " + itemName(item) +
                                      ": the shortest route, one input frame per tick\n" + route,
                                  error)) {
                std::cerr << "pounce-levelcheck: " << printable(error) << "\n";
                return NOT_WRITTEN;
            }
            if (level.items.back().verdict != CertifiedItem::PROVEN)
                failing.push_back(file + std::string(" with the ") + itemName(item));
        }
        certificate.levels.push_back(level);
    }
    const std::string path = folder + "/" + CERTIFICATE_FILE;
    std::string error;
    if (!saveWhole(path, certificateText(certificate), error)) {
        std::cerr << "pounce-levelcheck: " << printable(error) << "\n";
        return NOT_WRITTEN;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (failing.empty()) {
        std::cout << "good: every level can be finished with every item and none can be trapped (" << seconds(took)
                  << " s); " << path << " written\n";
        return GOOD;
    }
    std::cout << "NOT good: " << printable(failing.front());
    if (failing.size() > 1)
        std::cout << " and " << failing.size() - 1 << " more";
    std::cout << " (" << seconds(took) << " s); " << path << " written: the pack is unproven\n";
    return UNPROVEN;
}

// A whole number of at least 1 from an option's value; false when it is none.
bool readCount(const std::string& text, long max, long& value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stol(text);
    return value >= 1 && value <= max;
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
    std::string packFolder;
    LevelProof::Budget budget;
    budget.bytes = std::size_t(DEFAULT_MEMORY_MB) << 20;
    budget.seconds = DEFAULT_SECONDS;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--memory" || args[i] == "--seconds") && i + 1 < args.size()) {
            const bool memory = args[i] == "--memory";
            const std::string text = args[++i];
            long value = 0;
            if (!readCount(text, memory ? 1L << 24 : 7L * 24 * 3600, value)) {
                std::cerr << "pounce-levelcheck: " << (memory ? "--memory wants megabytes" : "--seconds wants seconds")
                          << ", a whole number from 1, not '" << text << "'\n";
                return REFUSED;
            }
            if (memory)
                budget.bytes = std::size_t(value) << 20;
            else
                budget.seconds = static_cast<double>(value);
        } else if (args[i] == "--picture") {
            picture = true;
        } else if (args[i] == "--pack" && i + 1 < args.size()) {
            packFolder = args[++i];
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
    if (!packFolder.empty()) {
        if (!files.empty() || picture) {
            std::cerr << USAGE;
            return 2;
        }
        const std::string gameDir = findGameDir();
        if (gameDir.empty()) {
            std::cerr << "pounce-levelcheck: the game's data (res/) is not beside the program, in its data folder or "
                         "in the current folder\n";
            return 2;
        }
        try {
            return checkPack(gameDir, packFolder, budget);
        } catch (const std::exception& failure) {
            std::cerr << "pounce-levelcheck: the pack cannot be checked: " << failure.what() << "\n";
            return GAVE_UP;
        } catch (const Exception& failure) {
            std::cerr << "pounce-levelcheck: the game cannot start: " << failure.getDesc() << "\n";
            return GAVE_UP;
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
            std::cerr << printable(fault) << "\n";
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

    std::cout << printable(files[0]) << ": " << grid.cols << " x " << grid.rows << " cells\n";
    const auto began = std::chrono::steady_clock::now();
    std::vector<Check> checks;
    for (const ItemName& item : items)
        for (int frames : paces)
            checks.push_back(Check{item, frames, frames == paces.front()});
    bool good = true;
    bool gaveUp = false;
    std::size_t states = 0;
    long peakKB = 0;
    try {
        for (const Verdict& verdict : runChecks(gameDir, map, checks, budget)) {
            gaveUp = gaveUp || verdict.gaveUp;
            good = good && verdict.good;
            states += verdict.states;
            peakKB = std::max(peakKB, verdict.peakKB);
        }
    } catch (const std::exception& failure) {
        std::cerr << "pounce-levelcheck: the level cannot be checked: " << failure.what() << "\n";
        return GAVE_UP;
    } catch (const Exception& failure) {
        std::cerr << "pounce-levelcheck: the game cannot start: " << failure.getDesc() << "\n";
        return GAVE_UP;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::string verdict = gaveUp ? "NOT proven: a proof gave up (--memory and --seconds give it more)"
                                 : "NOT good: fix what is listed above";
    if (good)
        verdict = items.size() == 1 ? std::string("good: the ") + items[0].name + " can finish and cannot be trapped"
                                    : "good: every item can finish and none can be trapped";
    std::cout << verdict << " (" << states << " states searched in " << seconds(took)
              << " s; the largest proof's peak memory " << megabytes(peakKB) << ")\n";
    return gaveUp ? GAVE_UP : good ? GOOD : UNPROVEN;
}
END_OF_MAIN()
