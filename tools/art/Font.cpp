#include "ArtTool.h"

#include <allegro.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

const int FIRST_CHAR = 32;
const int LAST_CHAR = 126;
const int GLYPHS_PER_ROW = 16;

// The library's bitmap-font layout for paletted images: index 0 is the
// transparent part of a glyph, 255 the fence between glyph boxes. A font that
// uses only one more index is a one-colour font, which the game's text calls
// paint in the colour they ask for.
const int INDEX_CLEAR = 0;
const int INDEX_INK = 1;
const int INDEX_FENCE = 255;

struct Glyph
{
    int width = 0;
    std::vector<std::string> rows;
};

}

// Glyph source (statement lines take '# ' comments):
//   height N            first statement: every glyph has N rows
//   glyph C             C is the character itself, or "code NN" for its number;
//                       then exactly N raw rows of '.' (clear) and '#' (ink),
//                       all as wide as the glyph's advance
void compileFont(const std::string& sourcePath, const std::string& bmpPath)
{
    std::vector<std::string> lines = readLines(sourcePath);
    int height = 0;
    std::map<int, Glyph> glyphs;
    for (size_t n = 0; n < lines.size(); n++) {
        int lineNo = static_cast<int>(n + 1);
        std::vector<std::string> words = splitWords(lines[n]);
        if (words.empty())
            continue;
        if (words[0] == "height" && words.size() == 2) {
            height = std::stoi(words[1]);
            if (height <= 0)
                throw SourceError(sourcePath, lineNo, "bad height");
            continue;
        }
        if (words[0] != "glyph")
            throw SourceError(sourcePath, lineNo, "unknown statement '" + words[0] + "'");
        if (!height)
            throw SourceError(sourcePath, lineNo, "'height' must come before the first glyph");
        int code = -1;
        if (words.size() == 2 && words[1].size() == 1)
            code = static_cast<unsigned char>(words[1][0]);
        else if (words.size() == 3 && words[1] == "code")
            code = std::stoi(words[2]);
        if (code < FIRST_CHAR || code > LAST_CHAR)
            throw SourceError(sourcePath, lineNo, "glyph must name one printable character");
        if (glyphs.count(code))
            throw SourceError(sourcePath, lineNo,
                              "glyph '" + std::string(1, static_cast<char>(code)) + "' given twice");
        Glyph glyph;
        for (int r = 0; r < height; r++) {
            size_t rowIndex = n + 1 + r;
            if (rowIndex >= lines.size())
                throw SourceError(sourcePath, lineNo, "glyph ends before its " + std::to_string(height) + " rows");
            std::string row = lines[rowIndex];
            row.erase(row.find_last_not_of(" \t") + 1);
            if (row.empty() || row.find_first_not_of(".#") != std::string::npos)
                throw SourceError(sourcePath, static_cast<int>(rowIndex + 1), "glyph rows hold only '.' and '#'");
            if (r == 0)
                glyph.width = static_cast<int>(row.size());
            else if (static_cast<int>(row.size()) != glyph.width)
                throw SourceError(sourcePath, static_cast<int>(rowIndex + 1), "glyph rows differ in width");
            glyph.rows.push_back(row);
        }
        glyphs[code] = glyph;
        n += height;
    }
    for (int code = FIRST_CHAR; code <= LAST_CHAR; code++)
        if (!glyphs.count(code))
            throw SourceError(sourcePath, static_cast<int>(lines.size()),
                              "no glyph for '" + std::string(1, static_cast<char>(code)) + "' (" +
                                  std::to_string(code) + ")");

    // Boxes sit in rows of GLYPHS_PER_ROW with a one-pixel fence around each.
    int rows = (LAST_CHAR - FIRST_CHAR + GLYPHS_PER_ROW) / GLYPHS_PER_ROW;
    int sheetW = 0;
    for (int r = 0; r < rows; r++) {
        int w = 1;
        for (int code = FIRST_CHAR + r * GLYPHS_PER_ROW;
             code <= LAST_CHAR && code < FIRST_CHAR + (r + 1) * GLYPHS_PER_ROW; code++)
            w += glyphs[code].width + 1;
        sheetW = std::max(sheetW, w);
    }
    int sheetH = 1 + rows * (height + 1);
    BITMAP* bmp = create_bitmap_ex(8, sheetW, sheetH);
    if (!bmp)
        throw SourceError(bmpPath, 0, "cannot create the picture");
    clear_to_color(bmp, INDEX_FENCE);
    for (int r = 0; r < rows; r++) {
        int x = 1;
        int y = 1 + r * (height + 1);
        for (int code = FIRST_CHAR + r * GLYPHS_PER_ROW;
             code <= LAST_CHAR && code < FIRST_CHAR + (r + 1) * GLYPHS_PER_ROW; code++) {
            const Glyph& glyph = glyphs[code];
            for (int gy = 0; gy < height; gy++)
                for (int gx = 0; gx < glyph.width; gx++)
                    putpixel(bmp, x + gx, y + gy, glyph.rows[gy][gx] == '#' ? INDEX_INK : INDEX_CLEAR);
            x += glyph.width + 1;
        }
    }

    PALETTE palette;
    for (int i = 0; i < PAL_SIZE; i++)
        palette[i] = RGB{0, 0, 0, 0};
    palette[INDEX_CLEAR] = RGB{63, 0, 63, 0};
    palette[INDEX_INK] = RGB{63, 63, 63, 0};
    palette[INDEX_FENCE] = RGB{63, 63, 0, 0};
    std::filesystem::create_directories(std::filesystem::path(bmpPath).parent_path());
    int failed = save_bmp(bmpPath.c_str(), bmp, palette);
    destroy_bitmap(bmp);
    if (failed)
        throw SourceError(bmpPath, 0, "cannot write");
}
