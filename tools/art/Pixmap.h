// The art compiler's picture source: XPM text files, the pixel-art format that
// ordinary image editors open and that reads well in a diff.
#ifndef POUNCE_ART_PIXMAP_H
#define POUNCE_ART_PIXMAP_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Pixels are 0xRRGGBB; transparent ("None") pixels hold the mask colour.
const uint32_t MASK_RGB = 0xFF00FF;

struct Pixmap
{
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[y * w + x]; }
};

// An error in a source file, worded the way a compiler words it:
// "assets/art/tiles.txt:14: unknown flag 'digable'".
class SourceError : public std::runtime_error
{
public:
    SourceError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what)
    {}
    // With the column too: "assets/music/caves.tune:7:12: unknown note 'h4'".
    SourceError(const std::string& file, int line, int column, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what)
    {}
};

Pixmap readXpm(const std::string& path);

// Reads a whole text file into lines; throws SourceError when it cannot.
std::vector<std::string> readLines(const std::string& path);

// Splits a line into words at blanks; a double-quoted text is one word (without
// its quotes). A '#' starts a comment when it opens the line or stands before a
// blank, so colours such as #56C6E2 stay words.
std::vector<std::string> splitWords(const std::string& line);

struct Token
{
    std::string text;
    bool quoted;
};
std::vector<Token> splitTokens(const std::string& line);

uint32_t parseColour(const std::string& text, const std::string& file, int line);

#endif
