#include "ImgLib.h"

#include <allegro.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <vector>

namespace {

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

// The library's loader counts a picture's bytes in an int: past this many
// pixels of up to 4 bytes the count overflows, the bitmap it allocates is too
// small and the loader writes beyond it.
const long long MAX_PICTURE_PIXELS = INT_MAX / 4;

// The picture size in a BMP file's headers, read the way the library's loader
// reads it:
//
//   offset   size   field
//   0        2      "BM"
//   14       4      info header size: 12 for an OS/2 header, 40 or more for Windows
//   18       4      Windows: width           OS/2: 2 bytes of width
//   22       4      Windows: height          OS/2 (at 20): 2 bytes of height
//
// All little-endian; a negative height stores the rows from the top. False
// when the file is too short or no BMP, which the loader refuses by itself.
bool readPictureSize(const std::string& path, long long& w, long long& h)
{
    unsigned char header[26];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    if (header[0] != 'B' || header[1] != 'M')
        return false;
    auto u16 = [&](int at) { return static_cast<uint32_t>(header[at] | header[at + 1] << 8); };
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    if (u32(14) == 12) {
        w = u16(18);
        h = u16(20);
    } else {
        w = static_cast<int32_t>(u32(18));
        h = static_cast<int32_t>(u32(22));
    }
    return true;
}

}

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
    for (int id = 0; id < IMG_TOTAL; id++)
        if (images[id])
            unloadImg(static_cast<IMG_ID>(id));
}

BITMAP* ImgLib::getImg(IMG_ID id)
{
    if (!images[id])
        images[id] = loadPicture(filename_table(id));
    return images[id];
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
    long long w = 0;
    long long h = 0;
    if (readPictureSize(file, w, h) && (w < 0 ? -w : w) * (h < 0 ? -h : h) > MAX_PICTURE_PIXELS)
        return nullptr;
    BITMAP* picture = load_bmp(file.c_str(), nullptr);
    if (picture && (picture->w <= 0 || picture->h <= 0)) {
        destroy_bitmap(picture);
        picture = nullptr;
    }
    return picture;
}

std::string ImgLib::localPath(const char* path)
{
    // The library turns both separators into the host's own.
    std::vector<char> buffer(path, path + std::char_traits<char>::length(path) + 1);
    fix_filename_slashes(buffer.data());
    return std::string(buffer.data());
}
