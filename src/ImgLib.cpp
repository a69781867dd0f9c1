#include "ImgLib.h"

#include <allegro.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// clang-format off
const char* const IMAGE_FILES[IMG_TOTAL] = {
    "res\\tileset.bmp",
    "res\\itemset.bmp",
    "res\\cat.bmp",
    "res\\hook.bmp",
    "res\\bullet.bmp",
    "res\\start.bmp",
    "res\\prelevel.bmp",
    "res\\gameover.bmp",
    "res\\youwin.bmp",
};
// clang-format on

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

// The C library's files: the C++ streams would bring their locale machinery
// into memory, most of a megabyte of code pages, for two plain reads.
typedef std::unique_ptr<FILE, int (*)(FILE*)> OpenFile;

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
// first hold the whole picture in 24 bits beside the converted copy, 0.75 MB
// more at the tile sheet's loading. The library reads the pixels after its
// 54 header bytes and a palette of whole 4-byte entries. Null for any other
// picture, depth or a file cut short: the library's loader takes those.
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

const uintptr_t PAGE_BYTES = 4096;

// Asks the system for the whole pages between two addresses in one call; a
// kernel without the call leaves them to their faults.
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
// are all mask colour, three quarters of a megabyte never touched. On the
// screens, bands of sky and ground give a sixth of their rows back. Pictures
// lent by the image table are only ever read, so the shared rows stay the same
// as each other; every drawing routine of the library goes through the lines.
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

}

// What is read ahead: each picture's bitmap and open file, made before the
// thread starts, and whether its reading went through.
struct ImgLib::ReadAhead
{
    struct Picture
    {
        IMG_ID id;
        BITMAP* bitmap;
        OpenFile file;
        bool read;
    };
    std::vector<Picture> pictures;
    std::thread reader;
};

ImgLib::ImgLib()
{
    for (BITMAP*& slot : images)
        slot = nullptr;
}

ImgLib::~ImgLib()
{
    unloadAll();
}

void ImgLib::unloadAll()
{
    takeReadAhead();
    for (int id = 0; id < IMG_TOTAL; id++)
        if (images[id])
            unloadImg(static_cast<IMG_ID>(id));
}

BITMAP* ImgLib::getImg(IMG_ID id)
{
    if (!images[id])
        takeReadAhead();
    if (!images[id])
        images[id] = loadPicture(filename_table(id));
    return images[id];
}

// The reading runs beside the library's opening of the window, which spends
// most of its time waiting on the display. It uses no routine of the library
// and asks for no memory: all it writes is its own pictures.
void ImgLib::readAhead(std::initializer_list<IMG_ID> ids)
{
    takeReadAhead();
    ahead = std::make_unique<ReadAhead>();
    for (IMG_ID id : ids) {
        const std::string file = localPath(filename_table(id));
        PictureHeader header = {};
        if (images[id] || !readSafeHeader(file, header) || !isPlainTrueColour(header) ||
            !FixedRowRoom::fits(static_cast<int>(header.w)))
            continue;
        OpenFile in = openAtPixels(file, header, true);
        if (!in)
            continue;
        BITMAP* bitmap = create_bitmap_ex(GAME_DEPTH, static_cast<int>(header.w), static_cast<int>(header.h));
        if (!bitmap)
            continue;
        ahead->pictures.push_back({id, bitmap, std::move(in), false});
    }
    if (ahead->pictures.empty()) {
        ahead.reset();
        return;
    }
    ReadAhead* job = ahead.get();
    auto readAll = [job] {
        FixedRowRoom buffers;
        for (ReadAhead::Picture& picture : job->pictures)
            picture.read = readRows(picture.file.get(), picture.bitmap, USUAL_SHIFTS, buffers.room());
    };
    try {
        ahead->reader = std::thread(readAll);
    } catch (const std::system_error&) {
        readAll();   // no thread to be had: read now
    }
}

// Pictures read ahead go to their slots once the display's form is known, if
// it is the form they were read in; any other is read again when asked for.
void ImgLib::takeReadAhead()
{
    if (!ahead)
        return;
    if (ahead->reader.joinable())
        ahead->reader.join();
    const bool usualForm = get_color_depth() == GAME_DEPTH && Shifts::current().usual();
    for (ReadAhead::Picture& picture : ahead->pictures) {
        if (picture.read && usualForm && !images[picture.id])
            images[picture.id] = picture.bitmap;
        else
            destroy_bitmap(picture.bitmap);
    }
    ahead.reset();
}

void ImgLib::setImg(IMG_ID id, BITMAP* picture)
{
    unloadImg(id);
    images[id] = picture;
}

void ImgLib::unloadImg(IMG_ID id)
{
    if (!images[id])
        return;
    destroy_bitmap(images[id]);
    images[id] = nullptr;
}

const char* ImgLib::filename_table(IMG_ID id) const
{
    return IMAGE_FILES[id];
}

BITMAP* ImgLib::loadPicture(const char* path)
{
    const std::string file = localPath(path);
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

// Only whole pages inside the bitmap's own block are asked for. A kernel
// without the call leaves the pages to their faults.
void ImgLib::takeMemoryNow(BITMAP* picture)
{
    if (!picture || !is_memory_bitmap(picture) || is_sub_bitmap(picture) || picture->h <= 0)
        return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(picture->line[0]);
    const uintptr_t bytes = static_cast<uintptr_t>(picture->line[picture->h - 1] - picture->line[0]) +
                            static_cast<uintptr_t>(picture->w) * ((bitmap_color_depth(picture) + 7) / 8);
    takePagesNow(start, start + bytes);
}

std::string ImgLib::localPath(const char* path)
{
    // The library turns both separators into the host's own.
    std::vector<char> buffer(path, path + std::char_traits<char>::length(path) + 1);
    fix_filename_slashes(buffer.data());
    return std::string(buffer.data());
}
