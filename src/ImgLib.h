// The image table: one slot per picture of the game, loaded from res on first
// use and kept until unloaded. Owns every bitmap it hands out; tile sheets,
// sprites and screens only borrow them.
#ifndef POUNCE_IMGLIB_H
#define POUNCE_IMGLIB_H

#include <initializer_list>
#include <memory>
#include <string>

struct BITMAP;

enum IMG_ID
{
    IMG_TILESET = 0,
    IMG_ITEMSET = 1,
    IMG_CAT = 2,
    IMG_HOOK = 3,
    IMG_BULLET = 4,
    IMG_START = 5,
    IMG_PRELEVEL = 6,
    IMG_GAMEOVER = 7,
    IMG_YOUWIN = 8
};

const int IMG_TOTAL = 9;

class ImgLib
{
public:
    ImgLib();
    ~ImgLib();
    ImgLib(const ImgLib&) = delete;
    ImgLib& operator=(const ImgLib&) = delete;

    // The bitmap of the slot, loading it on first use; null when the file
    // cannot be read (the next call tries again).
    BITMAP* getImg(IMG_ID id);
    // Puts the caller's picture in the slot in place of the file's; the slot
    // owns it from then on.
    void setImg(IMG_ID id, BITMAP* picture);
    // Unloads every slot that holds something.
    void unloadAll();
    void unloadImg(IMG_ID id);
    const char* filename_table(IMG_ID id) const;

    // The library's BMP loader on a "res\\name" path, for pictures it can
    // read safely: null, as for a missing file, when the headers do not hold
    // a positive width and height, hold more pixels than the loader can count,
    // or announce run-length encoded pixels.
    static BITMAP* loadPicture(const char* path);

    // Asks the system for all the pages of a new memory bitmap in one call:
    // on some machines a fresh page costs a fault at its first touch,
    // hundreds of them for a 480x320 picture.
    static void takeMemoryNow(BITMAP* picture);

    // Starts reading these pictures on a thread of their own while the
    // window opens, in the form a usual display gives them; the first getImg
    // after the window is open puts them in their slots. On a display of
    // another form they are dropped and read when asked for, as always.
    void readAhead(std::initializer_list<IMG_ID> ids);

private:
    struct ReadAhead;

    void takeReadAhead();

    BITMAP* images[IMG_TOTAL];
    std::unique_ptr<ReadAhead> ahead;
};

#endif
