// Making the folders the game keeps the player's files in. Owns nothing.
#ifndef POUNCE_DATA_FOLDERS_H
#define POUNCE_DATA_FOLDERS_H

#include <string>

// mkdir -p: every missing folder on the way is made, readable by the player
// alone (mode 0700), as the XDG base-directory rules ask. Folders that are
// there already are left as they are. On failure errno tells why.
bool makeFolders(const std::string& folder);

// The folder part of a path: "." for a bare name, "/" for a file in the root.
std::string folderOf(const std::string& path);

#endif
