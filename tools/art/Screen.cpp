/*
 * Turns a text script of drawing statements into one 24-bit BMP, using Allegro 4 bitmaps in
 * memory. Each script line is split into a Statement of positional words and NAME=VALUE options,
 * and the Painter dispatches on the first word and draws straight onto the shared canvas, so later
 * lines cover earlier ones. The Painter keeps loaded sheets and the font for the rest of the
 * script. Only when every statement has succeeded is the canvas copied into a Pixmap and written,
 * so a script error leaves no new picture behind.
 */
#include "ArtTool.h"

#include <allegro.h>

#include <map>
#include <memory>

namespace {

const int CANVAS_W = 480;
const int CANVAS_H = 320;

int rgbToColour(uint32_t rgb)
{
    return makecol((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Options are NAME=VALUE words after the fixed arguments; a bare word is a switch.
struct Statement
{
    // The script's path and 1-based line, carried along so that errors raised deep inside a
    // drawing method can still point at the statement.
    std::string file;
    int line;
    // args[0] is the verb, so the operands count from 1.
    std::vector<std::string> args;
    std::map<std::string, std::string> options;

    // The count includes the verb but not the options: "rect X Y W H #COLOUR" needs 6. It must run
    // before the operands are read, because integer() and colour() index args without a bounds
    // check of their own.
    void need(size_t count, const char* usage) const
    {
        if (args.size() != count)
            throw SourceError(file, line, std::string("expected: ") + usage);
    }
    // Both text that is no number and a value too large for an int end up as a SourceError on the
    // statement's line.
    int integer(size_t i) const
    {
        try {
            return std::stoi(args[i]);
        } catch (const std::exception&) {
            throw SourceError(file, line, "'" + args[i] + "' is not a number");
        }
    }
    int colour(size_t i) const { return rgbToColour(parseColour(args[i], file, line)); }
    int optionInt(const std::string& name, int fallback) const
    {
        auto it = options.find(name);
        return it == options.end() ? fallback : std::stoi(it->second);
    }
    bool has(const std::string& name) const { return options.count(name) != 0; }
    // Callers test has() first, since options.at throws a plain std::out_of_range when the name is
    // absent.
    int optionColour(const std::string& name) const { return rgbToColour(parseColour(options.at(name), file, line)); }
};

// Lets unique_ptr free Allegro bitmaps, so the SourceErrors thrown halfway through a drawing don't
// leak them.
struct BitmapDeleter
{
    void operator()(BITMAP* bmp) const { destroy_bitmap(bmp); }
};
using BitmapPtr = std::unique_ptr<BITMAP, BitmapDeleter>;

struct FontDeleter
{
    void operator()(FONT* f) const { destroy_font(f); }
};

class Painter
{
public:
    Painter(const std::string& resDir, BITMAP* canvas) : resDir(resDir), canvas(canvas) {}

    // Expects at least the verb in args; compileScreen skips lines without words for that reason.
    void run(const Statement& s)
    {
        const std::string& verb = s.args[0];
        if (verb == "gradient") {
            s.need(7, "gradient X Y W H #TOP #BOTTOM");
            gradient(s);
        } else if (verb == "rect") {
            s.need(6, "rect X Y W H #COLOUR");
            // rectfill takes both corners as inclusive, hence the -1: X=10 with W=20 fills columns
            // 10 to 29.
            rectfill(canvas, s.integer(1), s.integer(2), s.integer(1) + s.integer(3) - 1,
                     s.integer(2) + s.integer(4) - 1, s.colour(5));
        } else if (verb == "ellipse") {
            s.need(6, "ellipse CX CY RX RY #COLOUR");
            ellipsefill(canvas, s.integer(1), s.integer(2), s.integer(3), s.integer(4), s.colour(5));
        } else if (verb == "line") {
            s.need(6, "line X1 Y1 X2 Y2 #COLOUR");
            line(canvas, s.integer(1), s.integer(2), s.integer(3), s.integer(4), s.colour(5));
        } else if (verb == "panel") {
            s.need(8, "panel X Y W H #FILL #EDGE #LIGHT");
            panel(s);
        } else if (verb == "sprite") {
            s.need(5,
                   "sprite FILE CELL X Y [scale=N] [repeat=N] [flip] [clear=#C] [tint=#C] [tintby=PERCENT] [cellw=N] "
                   "[cellh=N]");
            sprite(s);
        } else if (verb == "text") {
            s.need(5, "text X Y #COLOUR \"TEXT\" [scale=N] [outline=#C] [shadow=#C] [centre]");
            text(s);
        } else {
            throw SourceError(s.file, s.line, "unknown statement '" + verb + "'");
        }
    }

private:
    // Blends each channel linearly from top to bottom, one horizontal line per row. Dividing by h
    // - 1 makes the last row exactly the bottom colour: from 0 to 255 over three rows gives 0,
    // 127, 255. A height of 1 divides by 1 instead of 0 and shows the top colour.
    void gradient(const Statement& s)
    {
        uint32_t top = parseColour(s.args[5], s.file, s.line);
        uint32_t bottom = parseColour(s.args[6], s.file, s.line);
        int x = s.integer(1), y = s.integer(2), w = s.integer(3), h = s.integer(4);
        for (int row = 0; row < h; row++) {
            int c[3];
            for (int k = 0; k < 3; k++) {
                int a = (top >> (16 - 8 * k)) & 0xFF;
                int b = (bottom >> (16 - 8 * k)) & 0xFF;
                c[k] = a + (b - a) * row / (h > 1 ? h - 1 : 1);
            }
            hline(canvas, x, y + row, x + w - 1, makecol(c[0], c[1], c[2]));
        }
    }

    // A board with clipped corners, a dark edge and a lit inner rim.
    void panel(const Statement& s)
    {
        int x = s.integer(1), y = s.integer(2), w = s.integer(3), h = s.integer(4);
        int fill = s.colour(5), edge = s.colour(6), light = s.colour(7);
        // The two edge rectangles overlap in a cross that misses just the four corner pixels,
        // which keep whatever was painted before.
        rectfill(canvas, x + 1, y, x + w - 2, y + h - 1, edge);
        rectfill(canvas, x, y + 1, x + w - 1, y + h - 2, edge);
        rectfill(canvas, x + 2, y + 2, x + w - 3, y + h - 3, light);
        // The fill starts one pixel further in than the light but ends at the same right and
        // bottom, so light survives only along the top and left. With w = 10, columns 0, 1, 8 and
        // 9 are edge, 2 is light and 3 to 7 are fill.
        rectfill(canvas, x + 3, y + 3, x + w - 3, y + h - 3, fill);
    }

    // Loads a sheet on first use and answers later requests from the cache. The returned pointer
    // still belongs to the cache, so callers must neither free it nor draw into it; sprite() works
    // on a copy.
    BITMAP* sheet(const std::string& name, const Statement& s)
    {
        auto it = sheets.find(name);
        if (it != sheets.end())
            return it->second.get();
        std::string path = resDir + "/" + name;
        BITMAP* bmp = load_bmp(path.c_str(), nullptr);
        if (!bmp)
            throw SourceError(s.file, s.line, "cannot load " + path);
        sheets[name].reset(bmp);
        return bmp;
    }

    // Copies one cell out of the sheet, alters the copy, then stamps it. The order matters: clear
    // has to compare the original colours before tint changes them, and tint leaves the pixels
    // that clear has just masked alone.
    void sprite(const Statement& s)
    {
        BITMAP* src = sheet(s.args[1], s);
        int cellW = s.optionInt("cellw", 32), cellH = s.optionInt("cellh", 32);
        int perRow = src->w / cellW;
        int cell = s.integer(2);
        // Testing perRow for 0 covers cells wider than the sheet and keeps the modulo and division
        // below from dividing by zero.
        if (cell < 0 || perRow == 0 || cell >= perRow * (src->h / cellH))
            throw SourceError(s.file, s.line, "cell " + s.args[2] + " is outside " + s.args[1]);
        int scale = s.optionInt("scale", 1);
        int repeat = s.optionInt("repeat", 1);
        BitmapPtr piece(create_bitmap(cellW, cellH));
        // Cells count from 0, row by row: on a sheet 256 wide with 32-pixel cells, cell 10 is
        // column 2, row 1, copied from (64, 32).
        blit(src, piece.get(), (cell % perRow) * cellW, (cell / perRow) * cellH, 0, 0, cellW, cellH);
        if (s.has("clear")) {
            int clear = s.optionColour("clear");
            for (int y = 0; y < cellH; y++)
                for (int x = 0; x < cellW; x++)
                    if (getpixel(piece.get(), x, y) == clear)
                        putpixel(piece.get(), x, y, bitmap_mask_color(piece.get()));
        }
        if (s.has("tint"))
            tint(piece.get(), s);
        if (s.has("flip")) {
            BitmapPtr mirrored(create_bitmap(cellW, cellH));
            // The flipped draw skips masked pixels, so the new bitmap must start out fully masked
            // or its transparent parts would hold leftover memory.
            clear_to_color(mirrored.get(), bitmap_mask_color(mirrored.get()));
            draw_sprite_h_flip(mirrored.get(), piece.get(), 0, 0);
            piece = std::move(mirrored);
        }
        // Copies stand side by side at the scaled width: 32-pixel cells at scale 2 are 64 apart. A
        // repeat of 0 draws nothing.
        for (int i = 0; i < repeat; i++)
            stretch_sprite(canvas, piece.get(), s.integer(3) + i * cellW * scale, s.integer(4), cellW * scale,
                           cellH * scale);
    }

    // Mixes every shown pixel toward one colour, so that the same tiles can stand
    // in another light (the hills at dusk) without pictures of their own.
    void tint(BITMAP* piece, const Statement& s)
    {
        uint32_t toward = parseColour(s.options.at("tint"), s.file, s.line);
        int share = s.optionInt("tintby", 50);
        if (share < 0 || share > 100)
            throw SourceError(s.file, s.line, "tintby must be a percentage from 0 to 100");
        const int to[3] = {static_cast<int>((toward >> 16) & 0xFF), static_cast<int>((toward >> 8) & 0xFF),
                           static_cast<int>(toward & 0xFF)};
        for (int y = 0; y < piece->h; y++)
            for (int x = 0; x < piece->w; x++) {
                int c = getpixel(piece, x, y);
                // Masked pixels have to stay exactly the mask colour, or the sprite would gain a
                // tinted box around it.
                if (c == bitmap_mask_color(piece))
                    continue;
                const int from[3] = {getr(c), getg(c), getb(c)};
                int mixed[3];
                // A channel of 200 mixed toward 100 with a share of 50 becomes 150; 0 keeps the
                // picture and 100 replaces its colours entirely.
                for (int k = 0; k < 3; k++)
                    mixed[k] = from[k] + (to[k] - from[k]) * share / 100;
                putpixel(piece, x, y, makecol(mixed[0], mixed[1], mixed[2]));
            }
    }

    void text(const Statement& s)
    {
        // The font is loaded by the first text statement, so scripts without text don't need
        // font.bmp.
        if (!textFont) {
            std::string path = resDir + "/font.bmp";
            textFont.reset(load_bitmap_font(path.c_str(), nullptr, nullptr));
            if (!textFont)
                throw SourceError(s.file, s.line, "cannot load " + path);
        }
        const std::string& words = s.args[4];
        int scale = s.optionInt("scale", 1);
        int w = text_length(textFont.get(), words.c_str());
        int h = text_height(textFont.get());
        int x = s.integer(1), y = s.integer(2);
        // X becomes the middle of the enlarged text: 50 pixels at scale 2 are 100 wide, so the
        // left edge moves 50 to the left.
        if (s.has("centre"))
            x -= w * scale / 2;
        // Writes the words at font size into a masked bitmap and stretches that onto the canvas,
        // because Allegro's text output has no scaling. The background of -1 leaves the mask
        // between the letters untouched.
        auto stamp = [&](int colour, int dx, int dy) {
            BitmapPtr ink(create_bitmap(w, h));
            clear_to_color(ink.get(), bitmap_mask_color(ink.get()));
            textout_ex(ink.get(), textFont.get(), words.c_str(), 0, 0, colour, -1);
            stretch_sprite(canvas, ink.get(), x + dx, y + dy, w * scale, h * scale);
        };
        // Shadow, outline and letters are stamped in this order so each covers the one before.
        // Offsets are multiplied by scale to stay whole font pixels, and the shadow's range of -1
        // to 2 makes it reach further right and down than the outline.
        if (s.has("shadow"))
            for (int dy = -1; dy <= 2; dy++)
                for (int dx = -1; dx <= 2; dx++)
                    stamp(s.optionColour("shadow"), dx * scale, dy * scale);
        if (s.has("outline"))
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    if (dx || dy)
                        stamp(s.optionColour("outline"), dx * scale, dy * scale);
        stamp(s.colour(3), 0, 0);
    }

    std::string resDir;
    BITMAP* canvas;
    std::map<std::string, BitmapPtr> sheets;
    std::unique_ptr<FONT, FontDeleter> textFont;
};

}

// Screen script: one drawing statement a line, painted in order onto a
// 480x320 canvas ('# ' starts a comment; colours are #RRGGBB).
void compileScreen(const std::string& scriptPath, const std::string& resDir, const std::string& bmpPath)
{
    BitmapPtr canvas(create_bitmap(CANVAS_W, CANVAS_H));
    if (!canvas)
        throw SourceError(bmpPath, 0, "cannot create the picture");
    clear_to_color(canvas.get(), makecol(0, 0, 0));
    {
        Painter painter(resDir, canvas.get());
        std::vector<std::string> lines = readLines(scriptPath);
        for (size_t n = 0; n < lines.size(); n++) {
            Statement s{scriptPath, static_cast<int>(n + 1), {}, {}};
            for (const Token& token : splitTokens(lines[n])) {
                size_t eq = token.text.find('=');
                // Quoted text is always positional, so a caption may contain '=' or be the word
                // "flip". The first word is the verb whatever it looks like.
                if (token.quoted || s.args.empty())
                    s.args.push_back(token.text);
                else if (eq != std::string::npos)
                    s.options[token.text.substr(0, eq)] = token.text.substr(eq + 1);
                else if (token.text == "flip" || token.text == "centre")
                    s.options[token.text] = "";
                else
                    s.args.push_back(token.text);
            }
            if (!s.args.empty())
                painter.run(s);
        }
    }

    Pixmap picture;
    picture.w = CANVAS_W;
    picture.h = CANVAS_H;
    picture.pixels.resize(CANVAS_W * CANVAS_H);
    for (int y = 0; y < CANVAS_H; y++)
        for (int x = 0; x < CANVAS_W; x++) {
            // Canvas pixels are in Allegro's current colour format; they are unpacked here into
            // the 0xRRGGBB layout that saveRgbBmp expects.
            int c = getpixel(canvas.get(), x, y);
            picture.pixels[y * CANVAS_W + x] =
                (static_cast<uint32_t>(getr(c)) << 16) | (static_cast<uint32_t>(getg(c)) << 8) | getb(c);
        }
    saveRgbBmp(picture, bmpPath);
}
