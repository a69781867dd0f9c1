// A level pack: a folder holding pack.cfg and its level sources directly in
// it, and, once pounce-levelcheck --pack has proven it, certificate.txt and a
// finishing route per level and item. pack.cfg is read here:
//
//   # comment lines and blank lines
//   name = Night Prowl            required
//   author = ...                  optional, as are version and licence
//   version = 1.0
//   licence = CC BY-SA 4.0
//   level = first.txt             one line per level, in play order
//   level = second.txt, caves     with the tune it plays to (else the built-in
//                                 levels' tunes in turn)
//
// A level file is a plain name in the pack's folder ending in .txt. A fault
// is one line naming the file and the line ("packs/x/pack.cfg:3: ..."), and
// such a pack is never played. Owns its strings and its compiled maps.
#ifndef POUNCE_PACK_H
#define POUNCE_PACK_H

#include "FXLib.h"

#include <string>
#include <vector>

struct PackLevel
{
    std::string file;             // the source's name in the pack's folder
    MUSIC_ID tune = MUSIC_NONE;   // MUSIC_NONE: the built-in levels' tunes in turn
    int line = 0;                 // of pack.cfg
};

struct PackManifest
{
    std::string name;
    std::string author;
    std::string version;
    std::string licence;
    std::vector<PackLevel> levels;
};

// The most levels a pack may list.
const int MAX_PACK_LEVELS = 99;

// Reads pack.cfg's text; path names the file in the message. On a fault
// answers false with one "path:line: what" line (or "path: what" for what is
// missing from the whole file) in error.
bool parsePackManifest(const std::string& text, const std::string& path, PackManifest& out, std::string& error);

// The tune a manifest names ("meadow", "caves", "deep"), or MUSIC_NONE;
// tuneNames lists them for a message.
MUSIC_ID tuneNamed(const std::string& name);
std::string tuneNames();

// A pack read and compiled, with what its certificate says.
struct Pack
{
    std::string folder;
    PackManifest manifest;
    std::vector<std::vector<unsigned char>> maps;   // one per level, compiled
    std::vector<std::string> hashes;                // levelHash of each map
    bool proven = false;
    std::string unprovenWhy;   // when not proven, one line saying why
};

// The manifest, then every level source compiled, then the certificate
// judged. On a fault answers false with messages: a first line naming the
// pack, then the compiler's "folder/file:line:col: what" lines.
bool loadPack(const std::string& folder, Pack& out, std::vector<std::string>& messages);

// The folders below `under` that hold a pack.cfg, sorted by name; none when
// `under` is missing.
std::vector<std::string> packFoldersIn(const std::string& under);

#endif
