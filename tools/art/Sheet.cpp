/*
 * Builds a tile sheet from a manifest that assigns XPM pictures to numbered cells, and optionally
 * a companion file of flag bytes. compileSheet reads the manifest line by line, checks each
 * picture and copies it into one large Pixmap, while the flags collect in a parallel array indexed
 * by the same cell number. Both outputs are written after the last line has been accepted, so a
 * faulty manifest touches neither. saveRgbBmp, the final step for the sheet, also serves the
 * screen compiler.
 */
#include "ArtTool.h"
#include "Tileset.h"

#include <allegro.h>

#include <cstdio>
#include <filesystem>
#include <map>

// Writes a Pixmap of 0xRRGGBB values as a 24-bit BMP, creating the target folder when needed.
void saveRgbBmp(const Pixmap& picture, const std::string& path)
{
    BITMAP* bmp = create_bitmap_ex(24, picture.w, picture.h);
    if (!bmp)
        throw SourceError(path, 0, "cannot create the picture");
    for (int y = 0; y < picture.h; y++)
        for (int x = 0; x < picture.w; x++) {
            uint32_t rgb = picture.at(x, y);
            // The bitmap is 24 bits deep whatever the current colour depth is, so the colour must
            // be made for that depth explicitly.
            putpixel(bmp, x, y, makecol_depth(24, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    int failed = save_bmp(path.c_str(), bmp, nullptr);
    // Freed before the result is tested, so that the failure path doesn't leak it.
    destroy_bitmap(bmp);
    if (failed)
        throw SourceError(path, 0, "cannot write");
}

namespace {

// The manifest's names for the flag bytes the game compares a tile's flag against.
const std::map<std::string, unsigned char> FLAG_NAMES = {
    {"-", 0},
    {"none", 0},
    {"explodable", TILEFLAG_EXPLODABLE},
    {"diggable", TILEFLAG_DIGGABLE},
    {"hookable", TILEFLAG_HOOKABLE},
};

// The background layer is drawn opaque, so its pictures may not rely on the mask.
const std::map<std::string, bool> LAYER_IS_OPAQUE = {
    {"masked", false}, {"solid", false}, {"foreground", false}, {"background", true}, {"opaque", true},
};

}

// Manifest, one statement a line ('# ' starts a comment):
//   sheet WIDTH HEIGHT CELL_W CELL_H      first statement; unused cells stay transparent
//   CELL PICTURE.xpm [LAYER] [FLAG]       LAYER: masked, solid, foreground, background, opaque
//                                         FLAG: none (or -), explodable, diggable, hookable
// Picture paths are relative to the manifest.
void compileSheet(const std::string& manifestPath, const std::string& bmpPath, const std::string& flagsPath)
{
    std::vector<std::string> lines = readLines(manifestPath);
    std::filesystem::path base = std::filesystem::path(manifestPath).parent_path();
    Pixmap sheet;
    // cells doubles as the sign that the sheet statement has been read: it is 0 until then, and
    // the size check below guarantees at least 1 afterwards.
    int cellW = 0, cellH = 0, perRow = 0, cells = 0;
    std::vector<unsigned char> flags;
    // Maps each used cell to its manifest line, so a duplicate can be reported together with the
    // line that took the cell first.
    std::map<int, int> placedAt;

    for (size_t n = 0; n < lines.size(); n++) {
        int lineNo = static_cast<int>(n + 1);
        std::vector<std::string> words = splitWords(lines[n]);
        if (words.empty())
            continue;
        if (words[0] == "sheet") {
            if (words.size() != 5 || cells)
                throw SourceError(manifestPath, lineNo, "one 'sheet WIDTH HEIGHT CELL_W CELL_H' is expected");
            sheet.w = std::stoi(words[1]);
            sheet.h = std::stoi(words[2]);
            cellW = std::stoi(words[3]);
            cellH = std::stoi(words[4]);
            if (sheet.w <= 0 || sheet.h <= 0 || cellW <= 0 || cellH <= 0 || cellW > sheet.w || cellH > sheet.h)
                throw SourceError(manifestPath, lineNo, "bad sheet or cell size");
            // Only whole cells count: a sheet 100 wide with 32-pixel cells has 3 per row, and its
            // last 4 columns stay in the mask colour.
            perRow = sheet.w / cellW;
            cells = perRow * (sheet.h / cellH);
            sheet.pixels.assign(static_cast<size_t>(sheet.w) * sheet.h, MASK_RGB);
            flags.assign(cells, 0);
            continue;
        }
        if (!cells)
            throw SourceError(manifestPath, lineNo, "the 'sheet' statement must come first");
        if (words.size() < 2 || words.size() > 4)
            throw SourceError(manifestPath, lineNo, "expected CELL PICTURE [LAYER] [FLAG]");
        int cell = -1;
        try {
            cell = std::stoi(words[0]);
        } catch (const std::exception&) {
            // A first word that is no number can only be a mistyped statement, hence the wording
            // of the error.
            throw SourceError(manifestPath, lineNo, "unknown statement '" + words[0] + "'");
        }
        if (cell < 0 || cell >= cells)
            throw SourceError(manifestPath, lineNo,
                              "cell " + words[0] + " is outside the sheet's " + std::to_string(cells) + " cells");
        if (placedAt.count(cell))
            throw SourceError(manifestPath, lineNo,
                              "cell " + words[0] + " was already placed on line " + std::to_string(placedAt[cell]));
        placedAt[cell] = lineNo;
        bool opaque = false;
        if (words.size() > 2) {
            auto layer = LAYER_IS_OPAQUE.find(words[2]);
            if (layer == LAYER_IS_OPAQUE.end())
                throw SourceError(manifestPath, lineNo, "unknown layer '" + words[2] + "'");
            opaque = layer->second;
        }
        // FLAG is found by position, so a line that sets one must name its LAYER as well.
        if (words.size() > 3) {
            auto flag = FLAG_NAMES.find(words[3]);
            if (flag == FLAG_NAMES.end())
                throw SourceError(manifestPath, lineNo, "unknown flag '" + words[3] + "'");
            flags[cell] = flag->second;
        }

        std::string picturePath = (base / words[1]).string();
        Pixmap picture = readXpm(picturePath);
        // Pictures are neither scaled nor cropped; the copy loop below relies on this match to
        // stay inside both the picture and the cell.
        if (picture.w != cellW || picture.h != cellH)
            throw SourceError(manifestPath, lineNo,
                              words[1] + " is " + std::to_string(picture.w) + "x" + std::to_string(picture.h) +
                                  ", cells are " + std::to_string(cellW) + "x" + std::to_string(cellH));
        // With 8 cells of 32x32 per row, cell 10 lands in column 2, row 1, so its top left pixel
        // is (64, 32).
        int left = (cell % perRow) * cellW;
        int top = (cell / perRow) * cellH;
        for (int y = 0; y < cellH; y++)
            for (int x = 0; x < cellW; x++) {
                uint32_t rgb = picture.at(x, y);
                // Reported against the picture, not the manifest, since that is where the pixel
                // has to be changed.
                if (opaque && rgb == MASK_RGB)
                    throw SourceError(picturePath, 0,
                                      "drawn opaque, but pixel (" + std::to_string(x) + "," + std::to_string(y) +
                                          ") is transparent");
                sheet.pixels[static_cast<size_t>(top + y) * sheet.w + left + x] = rgb;
            }
    }
    // Reached with cells still 0 only when the manifest holds nothing but blank lines; any other
    // statement would have failed above.
    if (!cells)
        throw SourceError(manifestPath, 1, "no 'sheet' statement");

    saveRgbBmp(sheet, bmpPath);
    // An empty flagsPath means no flags file is wanted. Otherwise it gets one byte per cell in
    // cell order with no header, unused cells included, so a sheet of 16 cells gives 16 bytes.
    if (!flagsPath.empty()) {
        FILE* out = std::fopen(flagsPath.c_str(), "wb");
        // A short write counts as failure too; the file is closed first if it was opened at all.
        if (!out || std::fwrite(flags.data(), 1, flags.size(), out) != flags.size()) {
            if (out)
                std::fclose(out);
            throw SourceError(flagsPath, 0, "cannot write");
        }
        std::fclose(out);
    }
}
