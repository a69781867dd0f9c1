// Where a data file of the game is on this host. Every data path of the game
// is written "res\name", as the game has always named its files; this is the
// one place that turns such a path into the host's form. Every loader
// (pictures, sounds, font, maps, tile flags) opens its file through it.
#ifndef POUNCE_RESPATH_H
#define POUNCE_RESPATH_H

#include <string>

std::string localPath(const char* path);

// The folder the game's data paths are taken from; "" (as at the start): the
// current folder, the game's own once the shell has entered it. The headless
// game sets it for its lifetime instead of entering a folder, which a
// process whose other threads open files must never do. Set it before any
// thread reads a data file.
void setDataFolder(const std::string& folder);
const std::string& dataFolder();

#endif
