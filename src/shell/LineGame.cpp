/*
 * Settles everything the command line names while there is still only a terminal to report to.
 * Faults go to stderr through printable(), and listings to stdout. readLineGame works in stages,
 * from levels to the level to edit, then the session and the choice, then the record, replay and
 * splits files; the first stage that fails ends it.
 */
#include "shell/LineGame.h"

#include "desktop/CommandLine.h"
#include "desktop/Settings.h"
#include "files/Printable.h"
#include "levels/GameChoice.h"
#include "levels/LevelDraft.h"
#include "records/LevelListing.h"
#include "records/RecordTarget.h"
#include "records/RecordsSession.h"

#include <cstdio>

std::vector<LevelSet> offeredSetsSaid(const std::string& packFolder)
{
    std::vector<std::string> messages;
    std::vector<LevelSet> sets = offeredSets(packFolder, Settings::dataFolder(), messages);
    for (const std::string& message : messages)
        std::fprintf(stderr, "pounce: %s\n", printable(message).c_str());
    return sets;
}

int listLevels(const CommandLine& line)
{
    const std::vector<LevelSet> sets = offeredSetsSaid(line.packFolder);
    std::fputs(levelListing(sets, Settings::dataFolder()).c_str(), stdout);
    // A pack the player named that cannot be played is the line's fault.
    const bool givenPackListed = line.packFolder.empty() || sets.back().folder == line.packFolder;
    return givenPackListed ? EXIT_QUIT : EXIT_USAGE;
}

bool readLineGame(const CommandLine& line, LevelDraft& draft, RecordsSession*& records, GameChoice*& choice)
{
    OwnLevels own;
    LevelSet set;
    std::vector<std::string> faults;
    std::string warning;
    const bool read = readOwnLevels(line.packFolder, line.levelFiles, own, set, faults, warning);
    if (!warning.empty())
        std::fprintf(stderr, "pounce: %s\n", printable(warning).c_str());
    for (const std::string& fault : faults)
        std::fprintf(stderr, "%s\n", printable(fault).c_str());
    // Checked only after the warning and the faults are out, so the player sees the reasons for a
    // refusal.
    if (!read)
        return false;
    std::string editError;
    if (!line.editPath.empty() && !draft.open(line.editPath, editError)) {
        std::fprintf(stderr, "%s\n", printable(editError).c_str());
        return false;
    }
    // From here on a false return leaves both pointers set, and they are still the caller's to
    // delete.
    records = new RecordsSession(line.recordPath);
    // With no own levels the session stays on the built-in ones.
    if (!own.maps.empty())
        records->setOwnLevels(own.hashes, own.progressSet, own.packName);
    choice = new GameChoice(own, line.item, set, line.packFolder);
    // A replay plays the levels it was made on, perhaps an installed pack's,
    // from where it began; the title's games after it are the line's again.
    LevelSet replayPack;
    const std::string packFolder = line.packFolder;
    // The order matters: opening the splits empties that file, so it comes last, once the
    // recording target and the replay have been accepted.
    if (!recordTargetUsable(line.recordPath) ||
        (!line.replayPath.empty() &&
         !records->readReplay(
             line.replayPath, [packFolder] { return offeredSetsSaid(packFolder); }, replayPack)) ||
        (!line.splitsPath.empty() && !records->openSplits(line.splitsPath)))
        return false;
    if (!line.replayPath.empty())
        choice->replayStarts(replayPack);
    return true;
}
