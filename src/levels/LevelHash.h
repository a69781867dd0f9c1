// What names a level by its content: a hash of its compiled map bytes, so
// that bests, recordings, progress and certificates follow the level itself
// and a changed level starts afresh. Owns nothing.
#ifndef POUNCE_LEVEL_HASH_H
#define POUNCE_LEVEL_HASH_H

#include <string>
#include <vector>

// 16 hex digits of FNV-1a over the map bytes.
std::string levelHash(const std::vector<unsigned char>& map);

// The same over several maps in order, each one's length mixed in after it,
// so that a byte moved from one map to the next changes it too.
std::string levelsHash(const std::vector<std::vector<unsigned char>>& maps);

#endif
