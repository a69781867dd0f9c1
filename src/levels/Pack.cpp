/*
 * Turns a pack folder into a playable Pack. loadPack reads the manifest, compiles each listed
 * level into map bytes and a hash, and judges the certificate last, since that step needs the
 * hashes. A fault in the manifest or in a level makes the load fail, while a certificate that is
 * absent or does not hold only leaves the pack unproven. Manifest levels, maps and hashes share
 * one index, so they must be filled in the same order.
 */
#include "levels/Pack.h"

#include "files/BoundedRead.h"
#include "levels/Certificate.h"
#include "levels/KeyValueLines.h"
#include "levels/LevelHash.h"
#include "levels/LevelSource.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

const char* const MANIFEST_FILE = "pack.cfg";
// A manifest is a few dozen short lines; a certificate one line per level.
const size_t LARGEST_MANIFEST = 64 * 1024;
const size_t LARGEST_CERTIFICATE = 64 * 1024;

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A plain name in the pack's own folder: no folder part, nothing hidden.
std::string levelFileFault(const std::string& file)
{
    if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos)
        return "level file '" + file + "' must be a plain name in the pack's folder";
    // An empty name cannot reach this: parsePackManifest refuses it first.
    if (file[0] == '.')
        return "level file '" + file + "' must not start with '.'";
    if (!endsWith(file, ".txt") || file.size() == 4)
        return "level file '" + file + "' must be a .txt level source";
    return "";
}

// Adds a slash only where the folder lacks one: "packs/x" and "packs/x/" both give
// "packs/x/pack.cfg", and an empty folder leaves the bare name.
std::string inFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool isFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Sets proven and unprovenWhy from the certificate. The manifest and the hashes must be complete
// before the call.
void judgeCertificate(Pack& pack)
{
    const std::string path = inFolder(pack.folder, CERTIFICATE_FILE);
    std::string text;
    std::string error;
    const ReadOutcome read = readBounded(path, LARGEST_CERTIFICATE, "a certificate", text, error);
    // Cleared before the early returns, so a Pack that is loaded again cannot keep an earlier yes.
    pack.proven = false;
    if (read == ReadOutcome::MISSING) {
        pack.unprovenWhy = "no certificate (pounce-levelcheck --pack writes one)";
        return;
    }
    if (read != ReadOutcome::READ) {
        pack.unprovenWhy = error;
        return;
    }
    Certificate certificate;
    if (!parseCertificate(text, path, certificate, error)) {
        pack.unprovenWhy = error;
        return;
    }
    std::vector<std::string> files;
    for (const PackLevel& level : pack.manifest.levels)
        files.push_back(level.file);
    pack.proven = certificateProves(certificate, files, pack.hashes, pack.unprovenWhy);
}

}

MUSIC_ID tuneNamed(const std::string& name)
{
    return levelTuneNamed(name);
}

std::string tuneNames()
{
    std::string names;
    for (int id = 0; id < MUSIC_TOTAL; id++)
        if (const char* name = levelTuneName(static_cast<MUSIC_ID>(id)))
            names += std::string(names.empty() ? "" : ", ") + name;
    return names;
}

bool parsePackManifest(const std::string& text, const std::string& path, PackManifest& out, std::string& error)
{
    // Filled apart from out, so that a fault leaves the caller's manifest as it was.
    PackManifest read;
    std::vector<std::string> seen;
    error = readKeyValueLines(text, path, [&](int line, const std::string& key, const std::string& value) {
        std::string* field = key == "name"      ? &read.name
                             : key == "author"  ? &read.author
                             : key == "version" ? &read.version
                             : key == "licence" ? &read.licence
                                                : nullptr;
        if (field) {
            if (!field->empty())
                return key + " is given twice";
            *field = value;
            return std::string();
        }
        if (key != "level")
            return "unknown key '" + key + "' (name, author, version, licence or level)";
        const std::vector<std::string> parts = splitCommas(value);
        // parts[0] is read unchecked, which needs splitCommas to give at least one part. An empty
        // second part is refused, not taken as "no tune".
        if (parts.size() > 2 || parts[0].empty() || (parts.size() == 2 && parts[1].empty()))
            return std::string("a level is 'level = FILE.txt' or 'level = FILE.txt, TUNE'");
        PackLevel level;
        level.file = parts[0];
        level.line = line;
        const std::string fault = levelFileFault(level.file);
        if (!fault.empty())
            return fault;
        // Without a second part the && stops before the assignment and tune stays MUSIC_NONE; with
        // one, the same value means the name was not found.
        if (parts.size() == 2 && (level.tune = tuneNamed(parts[1])) == MUSIC_NONE)
            return "unknown tune '" + parts[1] + "' (" + tuneNames() + ")";
        for (const PackLevel& earlier : read.levels)
            if (earlier.file == level.file)
                return level.file + " is listed already, at line " + std::to_string(earlier.line);
        // Checked before adding: with 98 levels read the next is taken as the 99th, with 99 it is
        // refused.
        if (read.levels.size() >= static_cast<size_t>(MAX_PACK_LEVELS))
            return "more than " + std::to_string(MAX_PACK_LEVELS) + " levels";
        read.levels.push_back(level);
        return std::string();
    });
    // What is missing can be told only after the whole text, and a line's own fault goes first.
    if (error.empty() && read.name.empty())
        error = path + ": no 'name = ...' line";
    else if (error.empty() && read.levels.empty())
        error = path + ": no 'level = ...' line";
    if (!error.empty())
        return false;
    out = read;
    return true;
}

// On false, out may be partly filled, with the new manifest but fewer maps than levels. Use it
// only after true.
bool loadPack(const std::string& folder, Pack& out, std::vector<std::string>& messages)
{
    messages.clear();
    const std::string manifestPath = inFolder(folder, MANIFEST_FILE);
    std::string text;
    std::string error;
    const ReadOutcome read = readBounded(manifestPath, LARGEST_MANIFEST, "a pack's pack.cfg", text, error);
    // Replaces the reader's text, to tell a folder without a manifest from a folder that is not
    // there.
    if (read == ReadOutcome::MISSING)
        error = isFolder(folder) ? folder + ": no pack.cfg in it, so it is no level pack" : folder + ": no such folder";
    if (read != ReadOutcome::READ || !parsePackManifest(text, manifestPath, out.manifest, error)) {
        messages.push_back(error);
        return false;
    }
    out.folder = folder;
    out.maps.clear();
    out.hashes.clear();
    std::vector<std::string> faults;
    for (const PackLevel& level : out.manifest.levels) {
        LevelGrid grid;
        std::vector<std::string> levelFaults;
        // A faulty level does not stop the loop, so one load reports on every level. The skipped
        // entry breaks the shared index, which is why any fault ends in false below.
        if (!compileLevelFile(inFolder(folder, level.file), grid, levelFaults)) {
            faults.insert(faults.end(), levelFaults.begin(), levelFaults.end());
            continue;
        }
        out.maps.push_back(encodeMap(grid));
        out.hashes.push_back(levelHash(out.maps.back()));
    }
    if (!faults.empty()) {
        messages.push_back("pack '" + out.manifest.name + "' (" + folder + ") cannot be played:");
        messages.insert(messages.end(), faults.begin(), faults.end());
        return false;
    }
    // Cannot fail the load: an unproven pack still answers true.
    judgeCertificate(out);
    return true;
}

std::vector<std::string> packFoldersIn(const std::string& under)
{
    std::vector<std::string> folders;
    DIR* listing = under.empty() ? nullptr : opendir(under.c_str());
    if (!listing)
        return folders;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // Also drops "." and "..", which readdir lists.
        if (name.empty() || name[0] == '.')
            continue;
        const std::string folder = inFolder(under, name);
        if (isFile(inFolder(folder, MANIFEST_FILE)))
            folders.push_back(folder);
    }
    closedir(listing);
    // readdir gives names in no set order.
    std::sort(folders.begin(), folders.end());
    return folders;
}
