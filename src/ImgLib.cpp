#include "ImgLib.h"

#include "files/BmpReader.h"
#include "files/ResPath.h"

#include <allegro.h>

#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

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

}

// What is read ahead: each picture's bitmap and open file, made before the
// thread starts, and whether its reading went through.
struct ImgLib::ReadAhead
{
    struct Picture
    {
        IMG_ID id;
        PictureToRead picture;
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
        PictureToRead picture;
        if (!images[id] && openPictureAhead(localPath(filename_table(id)), picture))
            ahead->pictures.push_back({id, std::move(picture), false});
    }
    if (ahead->pictures.empty()) {
        ahead.reset();
        return;
    }
    ReadAhead* job = ahead.get();
    auto readAll = [job] {
        for (ReadAhead::Picture& ahead : job->pictures)
            ahead.read = readPictureAhead(ahead.picture);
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
    const bool usualForm = displayTakesPicturesReadAhead();
    for (ReadAhead::Picture& ahead : ahead->pictures) {
        if (ahead.read && usualForm && !images[ahead.id])
            images[ahead.id] = ahead.picture.bitmap;
        else
            destroy_bitmap(ahead.picture.bitmap);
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
    return readPicture(localPath(path));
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
