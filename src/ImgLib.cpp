#include "ImgLib.h"

#include <allegro.h>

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
    BITMAP* picture = load_bmp(localPath(path).c_str(), nullptr);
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
