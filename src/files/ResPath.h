// Where a data file of the game is on this host. Every data path of the game
// is written "res\name", as the game has always named its files; this is the
// one place that turns such a path into the host's form. Every loader
// (pictures, sounds, font, maps, tile flags) opens its file through it.
#ifndef POUNCE_RESPATH_H
#define POUNCE_RESPATH_H

#include <string>

std::string localPath(const char* path);

#endif
