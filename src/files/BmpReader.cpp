#include "files/BmpReader.h"

#include <allegro.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// The library's loader counts a picture's bytes in an int: past this many
// pixels of up to 4 bytes the count overflows, the bitmap it allocates is too
// small and the loader writes beyond it. It reads no picture stored from the
// top (a negative height) either, but first asks for memory by the negative
// row count, and with both sizes negative it hands back a bitmap of negative
// size; so only positive sizes are given to it.
const long long MAX_PICTURE_PIXELS = INT_MAX / 4;

// Run-length encoded pictures (8 and 4 bits a pixel): the library's decoder
// follows the runs and position jumps wherever the data sends them, beyond
// the bitmap too, and a file cut short sends them there. The game's pictures
// are stored plain.
const uint32_t BI_RLE8 = 1;
const uint32_t BI_RLE4 = 2;

// What the library's loader reads first of a BMP file:
//
//   offset   size   field
//   0        2      "BM"
//   10       4      where the pixels start
//   14       4      info header size: 12 for an OS/2 header, 40 or more for Windows
//   18       4      Windows: width           OS/2: 2 bytes of width
//   22       4      Windows: height          OS/2 (at 20): 2 bytes of height
//   28       2      Windows: bits a pixel
//   30       4      Windows: compression     OS/2: none, the pixels are plain
//
// All little-endian; a negative height stores the rows from the top.
struct PictureHeader
{
    long long w;
    long long h;
    uint32_t compression;
    uint32_t infoSize;
    uint32_t pixelsAt;
    uint32_t bitsPerPixel;
    long long fileBytes;
};

// False when the file is missing, no BMP, or too short to hold these fields:
// the loader would read the missing bytes as end-of-file values and take them
// for a size.
bool readPictureHeader(const std::string& path, PictureHeader& header)
{
    unsigned char bytes[34] = {};
    const OpenFile in(std::fopen(path.c_str(), "rb"), std::fclose);
    const size_t got = in ? std::fread(bytes, 1, sizeof bytes, in.get()) : 0;
    if (got < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    header.fileBytes = std::fseek(in.get(), 0, SEEK_END) == 0 ? std::ftell(in.get()) : -1;
    auto u16 = [&](int at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    header.infoSize = u32(14);
    header.pixelsAt = u32(10);
    header.bitsPerPixel = 0;
    if (header.infoSize == 12) {
        header.w = u16(18);
        header.h = u16(20);
        header.compression = 0;
        return true;
    }
    if (got < 34)
        return false;
    header.w = static_cast<int32_t>(u32(18));
    header.h = static_cast<int32_t>(u32(22));
    header.compression = u32(30);
    header.bitsPerPixel = u16(28);
    return true;
}

// The pixels of a plain 24-bit Windows BMP stored from the bottom, the form
// of all the game's pictures, read straight into a 32-bit bitmap, many rows
// a read: each pixel makecol32 of its stored colour, as the library's loader
// and its conversion to the game's depth give it. The library's loader would
// first hold the whole picture in 24 bits beside the converted copy. The
// library reads the pixels after its 54 header bytes and a palette of whole
// 4-byte entries. Null for any other picture, depth or a file cut short: the
// library's loader takes those.
const uint32_t WINDOWS_INFO_SIZE = 40;
const uint32_t HEADERS_SIZE = 54;
const int TRUE_COLOUR_BITS = 24;
const int GAME_DEPTH = 32;
// Read in pieces of about this many bytes: a handful of reads for a screen.
const size_t READ_BYTES = 32 * 1024;

// makecol32 as the library sets it up on a usual X display: red above green
// above blue, each pixel its three stored bytes under a zero byte. Copied
// four bytes at a time instead of shifting each byte by a variable amount,
// a picture reads in about half the time.
const int USUAL_RED_SHIFT = 16;
const int USUAL_GREEN_SHIFT = 8;

void rowWithUsualShifts(const unsigned char* stored, uint32_t* out, int w)
{
    int x = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Blue, green, red and the next pixel's blue, which the mask drops. The
    // last pixel is read on its own, so no byte past the row is read.
    for (; x < w - 1; x++, stored += 3) {
        uint32_t pixel;
        std::memcpy(&pixel, stored, sizeof pixel);
        out[x] = pixel & 0xffffff;
    }
#endif
    for (; x < w; x++, stored += 3)
        out[x] = static_cast<uint32_t>(stored[2]) << USUAL_RED_SHIFT |
                 static_cast<uint32_t>(stored[1]) << USUAL_GREEN_SHIFT | static_cast<uint32_t>(stored[0]);
}

// makecol32's three shifts, taken once: the library may set them anew while a
// picture is read ahead on a thread of its own.
struct Shifts
{
    int red, green, blue;

    static Shifts current() { return {_rgb_r_shift_32, _rgb_g_shift_32, _rgb_b_shift_32}; }
    bool usual() const { return red == USUAL_RED_SHIFT && green == USUAL_GREEN_SHIFT && blue == 0; }
};

const Shifts USUAL_SHIFTS = {USUAL_RED_SHIFT, USUAL_GREEN_SHIFT, 0};

void rowWithShifts(const unsigned char* stored, uint32_t* out, int w, const Shifts& shifts)
{
    if (shifts.usual()) {
        rowWithUsualShifts(stored, out, w);
        return;
    }
    for (int x = 0; x < w; x++, stored += 3)
        out[x] = static_cast<uint32_t>(stored[2] << shifts.red | stored[1] << shifts.green | stored[0] << shifts.blue);
}

bool isPlainTrueColour(const PictureHeader& header)
{
    return header.infoSize == WINDOWS_INFO_SIZE && header.bitsPerPixel == TRUE_COLOUR_BITS && header.compression == 0 &&
           header.pixelsAt >= HEADERS_SIZE && (header.pixelsAt - HEADERS_SIZE) % 4 == 0 &&
           get_color_depth() == GAME_DEPTH && (get_color_conversion() & COLORCONV_24_TO_32);
}

size_t storedRowBytes(int w)
{
    return (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
}

// Many rows a read.
int rowsPerRead(int w)
{
    const size_t rowBytes = storedRowBytes(w);
    return rowBytes < READ_BYTES ? static_cast<int>(READ_BYTES / rowBytes) : 1;
}

// Room for one read and its converted rows.
struct RowRoom
{
    unsigned char* stored;
    uint32_t* pixels;
    char* repeated;
};

// The room on the heap, for a picture of any width.
struct HeapRowRoom
{
    std::vector<unsigned char> stored;
    std::vector<uint32_t> pixels;
    std::vector<char> repeated;

    explicit HeapRowRoom(int w)
        : stored(storedRowBytes(w) * static_cast<size_t>(rowsPerRead(w))),
          pixels(static_cast<size_t>(w) * static_cast<size_t>(rowsPerRead(w))),
          repeated(static_cast<size_t>(rowsPerRead(w)))
    {}
    RowRoom room() { return {stored.data(), pixels.data(), repeated.data()}; }
};

// The room for any picture whose stored row fits in one read: a read of its
// size converts to at most a third as many pixels, and holds at most a
// quarter as many rows. The reading ahead keeps it on its thread's stack,
// which the system takes back when the thread ends: memory from the heap
// would stay with the game.
struct FixedRowRoom
{
    unsigned char stored[READ_BYTES];
    uint32_t pixels[READ_BYTES / 3];
    char repeated[READ_BYTES / 4];

    static bool fits(int w) { return storedRowBytes(w) <= READ_BYTES; }
    RowRoom room() { return {stored, pixels, repeated}; }
};

// The pixels of a plain true-colour file, the file at its first pixel, into
// a new 32-bit picture of its size. False when the file is cut short.
//
// A row the same as the one below it is not stored again: its line points at
// the row below. The rows that are stored are packed, from the bottom, at the
// end of the picture's memory, so the pages at its start that the shared rows
// leave over are never touched. The tile sheet holds 256 tiles, as the maps'
// tile numbers need, but draws only its first rows; the 192 tiles after them
// are all mask colour and never touched. On the screens, bands of sky and
// ground give rows back. Pictures lent by the image table are only ever read,
// so the shared rows stay the same as each other; every drawing routine of
// the library goes through the lines.
bool readRows(FILE* in, BITMAP* picture, const Shifts& shifts, const RowRoom& buffers)
{
    const int w = picture->w;
    const int h = picture->h;
    const size_t rowBytes = storedRowBytes(w);
    const size_t lineBytes = static_cast<size_t>(w) * sizeof(uint32_t);
    const int perRead = rowsPerRead(w);
    // The library lays a memory bitmap's rows one after another; the kept rows
    // go from the last one upwards, never above the row being read.
    const bool packed = picture->line[h - 1] == picture->line[0] + static_cast<size_t>(h - 1) * lineBytes;
    uintptr_t nextRow = reinterpret_cast<uintptr_t>(picture->line[h - 1]);
    // Stored from the bottom: the n-th row read is row y - n of the picture,
    // and the row below it the one read before.
    for (int y = h - 1; y >= 0;) {
        const int count = y + 1 < perRead ? y + 1 : perRead;
        const size_t wanted = rowBytes * static_cast<size_t>(count);
        if (std::fread(buffers.stored, 1, wanted, in) != wanted)
            return false;
        uintptr_t ownFrom = UINTPTR_MAX;
        uintptr_t ownTo = 0;
        for (int n = 0; n < count; n++) {
            uint32_t* row = &buffers.pixels[static_cast<size_t>(w) * static_cast<size_t>(n)];
            rowWithShifts(&buffers.stored[rowBytes * static_cast<size_t>(n)], row, w, shifts);
            const void* below = nullptr;
            if (n > 0)
                below = row - w;
            else if (y + 1 < h)
                below = picture->line[y + 1];
            const bool repeated = below && std::memcmp(row, below, lineBytes) == 0;
            buffers.repeated[static_cast<size_t>(n)] = repeated;
            if (!repeated) {
                const uintptr_t line = packed ? nextRow : reinterpret_cast<uintptr_t>(picture->line[y - n]);
                nextRow -= lineBytes;
                ownFrom = std::min(ownFrom, line);
                ownTo = std::max(ownTo, line + lineBytes);
            }
        }
        // The pages of the rows kept, in one call instead of a fault each.
        if (ownTo > ownFrom)
            takePagesNow(ownFrom, ownTo);
        for (int n = 0; n < count; n++, y--) {
            if (buffers.repeated[static_cast<size_t>(n)]) {
                picture->line[y] = picture->line[y + 1];
                continue;
            }
            if (packed) {
                picture->line[y] = reinterpret_cast<unsigned char*>(ownTo) - lineBytes;
                ownTo -= lineBytes;
            }
            std::memcpy(picture->line[y], &buffers.pixels[static_cast<size_t>(w) * static_cast<size_t>(n)], lineBytes);
        }
    }
    return true;
}

// The file open at its first pixel; null when it cannot be. Unbuffered, its
// reads ask for no buffer.
OpenFile openAtPixels(const std::string& path, const PictureHeader& header, bool unbuffered = false)
{
    OpenFile in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (in && unbuffered)
        std::setvbuf(in.get(), nullptr, _IONBF, 0);
    if (in && std::fseek(in.get(), static_cast<long>(header.pixelsAt), SEEK_SET) != 0)
        in.reset();
    return in;
}

BITMAP* readPlainTrueColour(const std::string& path, const PictureHeader& header)
{
    if (!isPlainTrueColour(header))
        return nullptr;
    const OpenFile in = openAtPixels(path, header);
    if (!in)
        return nullptr;
    BITMAP* picture = create_bitmap_ex(GAME_DEPTH, static_cast<int>(header.w), static_cast<int>(header.h));
    if (!picture)
        return nullptr;
    HeapRowRoom buffers(picture->w);
    if (!readRows(in.get(), picture, Shifts::current(), buffers.room())) {
        destroy_bitmap(picture);
        return nullptr;
    }
    return picture;
}

// The header of a picture the library's loader can read safely; false as for
// a missing file otherwise (see loadPicture).
//
// The library's loader takes everything between the headers and the pixels
// for the palette and reads it whole, an entry at a time, even past the end
// of the file: pixels said to start 2 GB in kept the game reading nothing for
// seconds. Pixels that start past the end of the file are no picture at all.
bool readSafeHeader(const std::string& path, PictureHeader& header)
{
    return readPictureHeader(path, header) && header.w > 0 && header.h > 0 &&
           header.w * header.h <= MAX_PICTURE_PIXELS && header.compression != BI_RLE8 &&
           header.compression != BI_RLE4 && header.pixelsAt <= header.fileBytes;
}

const uintptr_t PAGE_BYTES = 4096;

}

void takePagesNow(uintptr_t start, uintptr_t end)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const uintptr_t first = (start + PAGE_BYTES - 1) & ~(PAGE_BYTES - 1);
    const uintptr_t last = end & ~(PAGE_BYTES - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)end;
#endif
}

bool openPictureAhead(const std::string& path, PictureToRead& out)
{
    PictureHeader header = {};
    if (!readSafeHeader(path, header) || !isPlainTrueColour(header) || !FixedRowRoom::fits(static_cast<int>(header.w)))
        return false;
    OpenFile in = openAtPixels(path, header, true);
    if (!in)
        return false;
    BITMAP* bitmap = create_bitmap_ex(GAME_DEPTH, static_cast<int>(header.w), static_cast<int>(header.h));
    if (!bitmap)
        return false;
    out.bitmap = bitmap;
    out.file = std::move(in);
    return true;
}

bool readPictureAhead(PictureToRead& picture)
{
    FixedRowRoom buffers;
    return readRows(picture.file.get(), picture.bitmap, USUAL_SHIFTS, buffers.room());
}

bool displayTakesPicturesReadAhead()
{
    return get_color_depth() == GAME_DEPTH && Shifts::current().usual();
}

BITMAP* readPicture(const std::string& file)
{
    PictureHeader header = {};
    if (!readSafeHeader(file, header))
        return nullptr;
    if (BITMAP* read = readPlainTrueColour(file, header))
        return read;
    BITMAP* picture = load_bmp(file.c_str(), nullptr);
    if (picture && (picture->w <= 0 || picture->h <= 0)) {
        destroy_bitmap(picture);
        picture = nullptr;
    }
    return picture;
}
