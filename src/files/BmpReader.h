// The reader of the game's BMP pictures: it checks a file's headers before
// the library's loader may see it, reads the plain 24-bit pictures the game
// ships straight into 32 bits (a row the same as the one below shared, the
// rest packed), and reads such a picture on a thread of its own while the
// window opens. Every bitmap it makes is the caller's.
#ifndef POUNCE_BMPREADER_H
#define POUNCE_BMPREADER_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct BITMAP;

// The C library's files: the C++ streams would bring their locale machinery
// into memory for two plain reads.
typedef std::unique_ptr<FILE, int (*)(FILE*)> OpenFile;

// A picture to be read on a thread of its own: its new bitmap and its file
// open at the first pixel.
struct PictureToRead
{
    BITMAP* bitmap = nullptr;
    OpenFile file{nullptr, std::fclose};
};

// The picture of a file (a host path): null, as for a missing file, when the
// headers do not hold a positive width and height, hold more pixels than the
// library's loader can count, or announce run-length encoded pixels.
BITMAP* readPicture(const std::string& path);

// Makes ready a picture that can be read without the library: a plain 24-bit
// picture in the form a usual display gives. False, with nothing made, for
// any other.
bool openPictureAhead(const std::string& path, PictureToRead& out);
// Reads it, on any thread: it uses no routine of the library and asks for no
// memory. False when the file is cut short.
bool readPictureAhead(PictureToRead& picture);
// Whether pictures read ahead are in the form the display now takes.
bool displayTakesPicturesReadAhead();

// Asks the system for the whole pages between two addresses in one call; a
// kernel without the call leaves them to their faults.
void takePagesNow(uintptr_t start, uintptr_t end);

#endif
