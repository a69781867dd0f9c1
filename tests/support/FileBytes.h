#pragma once

#include <cstdint>
#include <vector>

// The bytes of a file a test builds field by field (picture and wave
// headers): numbers little-endian, tags as four characters.
struct FileBytes
{
    std::vector<unsigned char> bytes;

    void put32(uint32_t v) { putLittleEndian(v, 4); }
    void put16(uint16_t v) { putLittleEndian(v, 2); }
    void tag(const char* fourChars) { bytes.insert(bytes.end(), fourChars, fourChars + 4); }

private:
    void putLittleEndian(uint32_t v, int size)
    {
        for (int i = 0; i < size; i++)
            bytes.push_back((v >> (8 * i)) & 0xff);
    }
};
