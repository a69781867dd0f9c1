// Reads any bytes the way the game's map loader does and describes them as
// text: size, spawn, exits, teleporters, deadly cells and a picture of the
// solid layer. Works on bytes held in memory; mapreport's main reads the file.
#ifndef POUNCE_MAP_REPORT_H
#define POUNCE_MAP_REPORT_H

#include <string>
#include <vector>

struct MapReport
{
    // False when the game would refuse the bytes ("Couldn't load MAP!").
    bool loadable = false;
    std::string text;
};

// name is only used in the text, to say which file is described.
MapReport inspectMap(const std::string& name, const std::vector<unsigned char>& bytes);

// The character the picture uses for a solid tile: the built-in legend's
// character where it has one, '?' for other tiles, '.' for the empty tile.
char solidPictureChar(unsigned char tile);

#endif
