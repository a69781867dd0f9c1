// A whole level drawn as the game would show it with a view as large as the
// map: sky, background, solid layer, the cat standing at its spawn cell,
// foreground. Used by levelshot (the built-in levels, for the docs) and by
// pounce-levelcheck --picture (a level maker's own).
#ifndef POUNCE_LEVEL_SHOT_H
#define POUNCE_LEVEL_SHOT_H

#include <string>

class ImgLib;
class Level;

// Saves the picture in the format the file's extension names: .bmp, .pcx or
// .tga (the library's own writers). False, with nothing written, when the
// extension is none of them or the file cannot be written.
bool saveLevelPicture(ImgLib& images, const Level& level, const std::string& path);

// Whether saveLevelPicture can write a file of this name's extension.
bool isPictureName(const std::string& path);

#endif
