// Reading a file the player gives or the game keeps, whole and within a
// size limit: only a plain file is read, a FIFO never blocks the game, and
// /dev/zero or a huge file costs no more memory than the limit. Owns nothing.
#ifndef POUNCE_BOUNDED_READ_H
#define POUNCE_BOUNDED_READ_H

#include <cstddef>
#include <string>

enum class ReadOutcome
{
    READ,      // text holds the whole file
    MISSING,   // nothing at the path
    REFUSED,   // not a plain file, over the limit or unreadable: error says which
};

// Reads path whole into text when it is a plain file of at most limit bytes.
// error is "PATH is a folder", "PATH is larger than the 1 MB a ... may be"
// style text; what stands in the dots is the caller's (what).
ReadOutcome readBounded(const std::string& path, size_t limit, const std::string& what, std::string& text,
                        std::string& error);

// "64 KB", "1 MB", "300 bytes": a limit as a player reads it.
std::string sizeInWords(size_t bytes);

#endif
