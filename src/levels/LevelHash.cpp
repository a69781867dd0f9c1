/*
 * Folds bytes one at a time into a 64-bit running value and writes it as text of fixed length.
 */
#include "levels/LevelHash.h"

#include <cstdint>
#include <cstdio>

namespace {

const std::uint64_t FNV_OFFSET = 14695981039346656037ull;
const std::uint64_t FNV_PRIME = 1099511628211ull;

void mix(std::uint64_t& hash, unsigned char byte)
{
    hash ^= byte;
    hash *= FNV_PRIME;
}

std::string hex16(std::uint64_t value)
{
    char text[17];
    // Pads with leading zeros to 16 digits; the 17th char holds the terminating zero.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}

std::string levelHash(const std::vector<unsigned char>& map)
{
    std::uint64_t hash = FNV_OFFSET;
    for (unsigned char byte : map)
        mix(hash, byte);
    return hex16(hash);
}

std::string levelsHash(const std::vector<std::vector<unsigned char>>& maps)
{
    std::uint64_t hash = FNV_OFFSET;
    for (const std::vector<unsigned char>& map : maps) {
        for (unsigned char byte : map)
            mix(hash, byte);
        // Four bytes, lowest first: a map of 300 bytes adds 44, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8)
            mix(hash, static_cast<unsigned char>(map.size() >> shift));
    }
    return hex16(hash);
}
