// The build-time compilers that turn the text sources under assets/ into the
// game's res files. Each one throws SourceError for a fault in its source.
#ifndef POUNCE_ART_ARTTOOL_H
#define POUNCE_ART_ARTTOOL_H

#include "Pixmap.h"

#include <string>

// Writes a 24-bit BMP the way the game's loader reads it.
void saveRgbBmp(const Pixmap& picture, const std::string& path);

// A sheet manifest places XPM pictures into the cells of one grid; flagsPath,
// when not empty, receives one flag byte per cell.
void compileSheet(const std::string& manifestPath, const std::string& bmpPath, const std::string& flagsPath);

// A glyph source becomes an 8-bit bitmap font: glyph boxes fenced by colour 255.
void compileFont(const std::string& sourcePath, const std::string& bmpPath);

// A screen script paints a 480x320 picture from the finished sheets and font in resDir.
void compileScreen(const std::string& scriptPath, const std::string& resDir, const std::string& bmpPath);

// A sound recipe is synthesised into a 16-bit mono WAV.
void compileSound(const std::string& recipePath, const std::string& wavPath);

// A tune's score is rendered into a 16-bit mono WAV, its loop (if any) marked in it.
void compileMusic(const std::string& scorePath, const std::string& wavPath);

#endif
